#pragma once

#include <QPushButton>

// A standard push button that is never a default or cancel button: only Enter
// or Space while it has the focus presses it.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    void setFontName(const QString& family);
    void setFontHeight(int height);

    // Enter then presses the button down and clicks it as the key is let go,
    // as Space always does. For a button whose click replaces its window: a
    // screen reader that handles the key after the program has acted on it
    // would otherwise find the new window already there, and read it stale.
    void SetClickOnEnterRelease(bool onRelease);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool clickOnEnterRelease_ = false;
};
