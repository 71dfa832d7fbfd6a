#include "TImage.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

#include "Accessibility.h"

TImage::TImage(QWidget* parent) : QWidget(parent) { SetAccessibleRole(this, QAccessible::Graphic); }

const QPixmap& TImage::Picture() const {
    if (picture_.isNull() && !file_.isEmpty()) {
        // The format is known: left to detect it, Qt would load every image plugin to probe it.
        QImageReader reader(file_, "bmp");
        reader.setAutoDetectImageFormat(false);
        picture_ = QPixmap::fromImage(reader.read());
    }
    return picture_;
}

// At 1x the bitmap itself. Denser, the next finer rendering: @2x up to twice,
// @3x beyond, smoothly scaled when the ratio is not its own. Made in the
// screen's pixels, so painting copies one picture pixel to each screen pixel.
const QPixmap& TImage::Shown() {
    const qreal ratio = devicePixelRatioF();
    if (file_.isEmpty() || (!shown_.isNull() && shown_.devicePixelRatio() == ratio)) return shown_;
    if (ratio == 1) return shown_ = Picture();
    QImage image;
    if (ratio > 1) {
        const QString finer =
            file_.left(file_.lastIndexOf('.')) + QStringLiteral("@%1x.png").arg(ratio > 2 ? 3 : 2);
        QImageReader reader(finer, "png");
        reader.setAutoDetectImageFormat(false);
        image = reader.read();  // its pixel ratio comes from the "@Nx" in its name
    }
    if (image.isNull()) image = Picture().toImage();  // a sparser screen, or no finer rendering
    const QSize size = (image.deviceIndependentSize() * ratio).toSize();
    if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    shown_ = QPixmap::fromImage(std::move(image));
    return shown_;
}

void TImage::setPictureFile(const QString& path) {
    file_ = path;
    picture_ = QPixmap();
    shown_ = QPixmap();
    if (polished_) FitToPicture();
    update();
}

void TImage::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (polished_) FitToPicture();
}

void TImage::FitToPicture() {
    if (autoSize_ && !Shown().isNull()) resize(Shown().deviceIndependentSize().toSize());
}

// The picture is decoded when the control is first polished, just before its
// window is first shown: a window made at start-up but opened later does not
// even unpack it before then, and the first paint only copies it.
bool TImage::event(QEvent* event) {
    if (event->type() == QEvent::Polish && !polished_) {
        polished_ = true;
        FitToPicture();
        Shown();
    }
    return QWidget::event(event);
}

void TImage::paintEvent(QPaintEvent* event) {
    // Only the exposed part: a changed face repaints a few pixels, not the
    // picture. A new screen's pixel ratio makes the picture once more.
    const QPixmap& picture = Shown();
    const qreal ratio = picture.devicePixelRatio();
    QPainter painter(this);
    for (const QRect& r : event->region())
        painter.drawPixmap(QRectF(r), picture,
                           QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}
