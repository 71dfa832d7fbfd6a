#include "TLabel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>

#include "TFontProps.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::AdjustToCaption() {
    const QFontMetrics metrics(font());
    const QString shown = text().isEmpty() ? QStringLiteral(" ") : text();
    const int advance = metrics.horizontalAdvance(shown);
    // Glyphs may reach past the advance (blackletter capitals do); widen by
    // that much so no ink is cut, keeping the left edge where it is.
    const QRect ink = metrics.boundingRect(shown);
    const int left = std::max(0, -ink.left());
    const int right = std::max(0, ink.right() + 1 - advance);
    setContentsMargins(left, 0, right, 0);
    resize(left + advance + right, metrics.height());
}

std::string TLabel::CaptionText() const { return text().toStdString(); }

void TLabel::SetCaptionText(const std::string& caption) {
    setText(QString::fromStdString(caption));
    AdjustToCaption();
}

void TLabel::SetFontColor(TColor color) { setTextColor(ToQColor(color)); }

void TLabel::setFontName(const QString& family) {
    font_props::SetName(this, family);
    AdjustToCaption();
}

void TLabel::setFontHeight(int height) {
    font_props::SetHeight(this, height);
    AdjustToCaption();
}

void TLabel::setFontBold(bool bold) {
    font_props::SetBold(this, bold);
    AdjustToCaption();
}

void TLabel::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLabel::setCentred(bool centred) {
    setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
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
