#include "TImage.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture) {
    picture_ = picture;
    if (autoSize_) resize(picture_.deviceIndependentSize().toSize());
    update();
}

void TImage::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_ && !picture_.isNull()) resize(picture_.deviceIndependentSize().toSize());
}

void TImage::paintEvent(QPaintEvent* event) {
    // Only the exposed part: a changed face repaints a few pixels, not the picture.
    QPainter painter(this);
    for (const QRect& r : event->region()) painter.drawPixmap(r.topLeft(), picture_, r);
}
