#include "TLabel.h"

#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

#include "TFontProps.h"

namespace {

int batchDepth = 0;
std::vector<QPointer<TLabel>> pending;

template <typename T>
T* Find(std::vector<std::pair<QString, T>>& kept, const QString& caption) {
    for (auto& [text, value] : kept)
        if (text == caption) return &value;
    return nullptr;
}

}  // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

TLabel::Batch::Batch() { ++batchDepth; }

TLabel::Batch::~Batch() {
    if (--batchDepth > 0) return;
    auto labels = std::move(pending);
    pending.clear();
    for (const QPointer<TLabel>& label : labels)
        if (label) label->Commit();
}

void TLabel::AdjustToCaption() {
    const QString shown = text().isEmpty() ? QStringLiteral(" ") : text();
    const Fit* fit = Find(fits_, shown);
    if (!fit) {
        const QFontMetrics metrics(font());
        const bool single = shown.size() == 1;  // the QChar overloads skip text shaping
        const int advance = single ? metrics.horizontalAdvance(shown[0]) : metrics.horizontalAdvance(shown);
        // Glyphs may reach past the advance (blackletter capitals do); widen by
        // that much so no ink is cut, keeping the left edge where it is.
        const QRect ink = single ? metrics.boundingRect(shown[0]) : metrics.boundingRect(shown);
        fit = &fits_
                   .emplace_back(shown, Fit{.left = std::max(0, -ink.left()),
                                            .right = std::max(0, ink.right() + 1 - advance),
                                            .advance = advance})
                   .second;
    }
    setContentsMargins(fit->left, 0, fit->right, 0);
    const QSize fitted(fit->left + fit->advance + fit->right, fontMetrics().height());
    if (size() != fitted) resize(fitted);  // even a same-size resize invalidates the backing store
}

std::string TLabel::CaptionText() const { return pendingCaption_ ? *pendingCaption_ : text().toStdString(); }

void TLabel::SetCaptionText(const std::string& caption) {
    const bool queued = pendingCaption_ || pendingColor_;
    pendingCaption_ = caption;
    Hand(queued);
}

void TLabel::SetFontColor(TColor color) {
    const bool queued = pendingCaption_ || pendingColor_;
    pendingColor_ = ToQColor(color);
    Hand(queued);
}

void TLabel::Hand(bool queued) {
    if (batchDepth == 0)
        Commit();
    else if (!queued)
        pending.emplace_back(this);
}

void TLabel::Commit() {
    if (pendingColor_) setTextColor(*pendingColor_);
    if (pendingCaption_) {
        const QString text = QString::fromStdString(*pendingCaption_);
        if (text != this->text()) {
            setText(text);
            AdjustToCaption();
            if (naming_) setAccessibleName(naming_(text));
        }
    }
    pendingCaption_.reset();
    pendingColor_.reset();
}

void TLabel::SetAccessibleNaming(CaptionNaming naming) {
    naming_ = std::move(naming);
    setAccessibleName(naming_ ? naming_(text()) : QString());
}

void TLabel::setFontName(const QString& family) { font_props::SetName(this, family); }

void TLabel::setFontHeight(int height) { font_props::SetHeight(this, height); }

void TLabel::setFontBold(bool bold) { font_props::SetBold(this, bold); }

void TLabel::setTextColor(const QColor& color) {
    if (palette().color(QPalette::WindowText) == color) return;  // a palette change repaints and propagates
    // One palette per colour, shared by every label that shows it; it sets the
    // text colour alone, the rest comes from the window as before.
    static QHash<QRgb, QPalette> palettes;
    auto shared = palettes.find(color.rgba());
    if (shared == palettes.end()) {
        QPalette p;
        p.setColor(QPalette::WindowText, color);
        shared = palettes.insert(color.rgba(), p);
    }
    setPalette(*shared);
}

void TLabel::setCentred(bool centred) {
    setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

// A label fits its caption before it is first shown, so a window that is made
// at start-up but opened later loads its fonts only then.
bool TLabel::event(QEvent* event) {
    if (event->type() == QEvent::Polish) AdjustToCaption();
    return QLabel::event(event);
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        fits_.clear();
        staticTexts_.clear();
    }
    QLabel::changeEvent(event);
}

// The caption fills the contents exactly (the label is sized to it), so it is
// drawn at their top-left corner, from a layout kept for each caption instead
// of laid out again at every repaint.
void TLabel::paintEvent(QPaintEvent*) {
    const QString caption = text();
    if (caption.isEmpty()) return;
    const QStaticText* prepared = Find(staticTexts_, caption);
    if (!prepared) {
        QStaticText layout(caption);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), font());
        prepared = &staticTexts_.emplace_back(caption, std::move(layout)).second;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawStaticText(contentsRect().topLeft(), *prepared);
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) emit clicked();
}

// The second press of a double-click starts no new click.
void TLabel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
