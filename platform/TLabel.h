#pragma once

#include <QLabel>

#include "TColor.h"
#include "controls.h"

// A transparent caption that sizes itself to its text and keeps its left edge.
// A press and release inside it is a click; a double-click counts once.
class TLabel : public QLabel, public dice::LabelControl {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    void AdjustToCaption();

    std::string CaptionText() const override;
    void SetCaptionText(const std::string& text) override;
    void SetFontColor(TColor color) override;

    // Set from the layout.
    void setFontName(const QString& family);
    void setFontHeight(int height);
    void setFontBold(bool bold);
    void setTextColor(const QColor& color);
    void setCentred(bool centred);

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
