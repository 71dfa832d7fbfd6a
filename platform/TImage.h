#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// Draws its picture at the picture's own size from the top-left corner,
// clipped by the control; with auto-size on, takes the picture's size.
// The picture file is decoded when the control is first polished or the
// picture asked for, so a window made at start-up but opened later costs
// nothing until then. On a dense screen it draws the picture's finer
// renderings bundled beside it (name@2x.png, name@3x.png) instead.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    // The picture as the file holds it, at 1x.
    const QPixmap& Picture() const;

    // Set from the layout: a resource path to a BMP picture.
    void setPictureFile(const QString& path);
    void setAutoSize(bool autoSize);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& Shown();
    void FitToPicture();

    QString file_;
    mutable QPixmap picture_;
    QPixmap shown_;  // the picture in the screen's pixels, made once per pixel ratio
    bool autoSize_ = false, polished_ = false;
};
