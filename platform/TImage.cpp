#include "TImage.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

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
    fileSize_ = QImageReader(path, "bmp").size();
    FitToPicture();
    update();
}

void TImage::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToPicture();
}

void TImage::FitToPicture() {
    if (autoSize_ && fileSize_.isValid()) resize(fileSize_);
}

void TImage::paintEvent(QPaintEvent* event) {
    // Only the exposed part: a changed face repaints a few pixels, not the picture.
    QPainter painter(this);
    for (const QRect& r : event->region()) painter.drawPixmap(r.topLeft(), Picture(), r);
}
