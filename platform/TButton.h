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

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
