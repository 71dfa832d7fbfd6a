#pragma once

#include <QWidget>

using TObject = QObject;

// A fixed-size top-level window, minimisable, with a close box or none. It is not a QDialog:
// that would close on Escape and let buttons take Enter from a focused list.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    void Show();
    void Hide();

    // Set from the layout.
    void setScreenPosition(const QPoint& position);
    void setCloseBox(bool closeBox);
    void setBackgroundColor(const QColor& color);

protected:
    // Call once the layout is applied: the window keeps the size it was laid out with.
    void FinishLayout();
    // Closing the main form ends the application; any other form is hidden.
    void closeEvent(QCloseEvent* event) override;
    // A fixed window is never maximised nor made fullscreen, whoever asks.
    void changeEvent(QEvent* event) override;
};
