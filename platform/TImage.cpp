#include "TImage.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

#include "Accessibility.h"

TImage::TImage(QWidget* parent) : QWidget(parent) { SetAccessibleRole(this, QAccessible::Graphic); }

const QPixmap& TImage::Picture() const {
    if (picture_.isNull() && !file_.isEmpty()) {
        // The format is known: no probing of image plugins for it.
        QImageReader reader(file_, "bmp");
        picture_ = QPixmap::fromImage(reader.read());
    }
    return picture_;
}

void TImage::setPictureFile(const QString& path) {
    file_ = path;
    picture_ = QPixmap();
    if (polished_) FitToPicture();
    update();
}

void TImage::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (polished_) FitToPicture();
}

void TImage::FitToPicture() {
    if (autoSize_ && !Picture().isNull()) resize(Picture().deviceIndependentSize().toSize());
}

// The picture is decoded when the control is first polished, just before its
// window is first shown: a window made at start-up but opened later does not
// even unpack it before then, and the first paint only copies it.
bool TImage::event(QEvent* event) {
    if (event->type() == QEvent::Polish && !polished_) {
        polished_ = true;
        FitToPicture();
        Picture();
    }
    return QWidget::event(event);
}

void TImage::paintEvent(QPaintEvent* event) {
    // Only the exposed part: a changed face repaints a few pixels, not the picture.
    QPainter painter(this);
    for (const QRect& r : event->region()) painter.drawPixmap(r.topLeft(), Picture(), r);
}
