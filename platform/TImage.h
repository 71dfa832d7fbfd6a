#pragma once

#include <QPixmap>
#include <QWidget>

// Draws its picture at the picture's own size from the top-left corner,
// clipped by the control; with auto-size on, takes the picture's size.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    const QPixmap& Picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
    void setAutoSize(bool autoSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool autoSize_ = false;
};
