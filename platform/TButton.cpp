#include "TButton.h"

#include <QKeyEvent>

#include "TFontProps.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

void TButton::setFontName(const QString& family) { font_props::SetName(this, family); }

void TButton::setFontHeight(int height) { font_props::SetHeight(this, height); }

void TButton::keyPressEvent(QKeyEvent* event) {
    // X11 delivers the keypad's Enter with the keypad modifier; it is an Enter key all the same.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
