#include "TLabel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>

#include "TFontProps.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::AdjustToCaption() {
    const QFontMetrics metrics(font());
    const QString shown = text().isEmpty() ? QStringLiteral(" ") : text();
    // A face is one character: the QChar overloads skip text shaping, which
    // is most of the cost of a Roll.
    const bool single = shown.size() == 1;
    const int advance = single ? metrics.horizontalAdvance(shown[0]) : metrics.horizontalAdvance(shown);
    // Glyphs may reach past the advance (blackletter capitals do); widen by
    // that much so no ink is cut, keeping the left edge where it is.
    const QRect ink = single ? metrics.boundingRect(shown[0]) : metrics.boundingRect(shown);
    const int left = std::max(0, -ink.left());
    const int right = std::max(0, ink.right() + 1 - advance);
    setContentsMargins(left, 0, right, 0);
    const QSize fitted(left + advance + right, metrics.height());
    if (size() != fitted) resize(fitted);  // even a same-size resize invalidates the backing store
}

std::string TLabel::CaptionText() const { return text().toStdString(); }

void TLabel::SetCaptionText(const std::string& caption) {
    const QString text = QString::fromStdString(caption);
    if (text == this->text()) return;
    setText(text);
    AdjustToCaption();
}

void TLabel::SetFontColor(TColor color) { setTextColor(ToQColor(color)); }

void TLabel::setFontName(const QString& family) { font_props::SetName(this, family); }

void TLabel::setFontHeight(int height) { font_props::SetHeight(this, height); }

void TLabel::setFontBold(bool bold) { font_props::SetBold(this, bold); }

void TLabel::setTextColor(const QColor& color) {
    if (palette().color(QPalette::WindowText) == color) return;  // a palette change repaints and propagates
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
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
