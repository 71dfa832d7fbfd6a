#include "TButton.h"

#include <QKeyEvent>

#include "TFontProps.h"

namespace {

// X11 delivers the keypad's Enter with the keypad modifier; it is an Enter key all the same.
bool IsPlainEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

void TButton::setFontName(const QString& family) { font_props::SetName(this, family); }

void TButton::setFontHeight(int height) { font_props::SetHeight(this, height); }

void TButton::SetClickOnEnterRelease(bool onRelease) { clickOnEnterRelease_ = onRelease; }

void TButton::keyPressEvent(QKeyEvent* event) {
    if (!IsPlainEnter(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (!clickOnEnterRelease_)
        click();
    else if (!event->isAutoRepeat())
        setDown(true);
}

void TButton::keyReleaseEvent(QKeyEvent* event) {
    if (!clickOnEnterRelease_ || !IsPlainEnter(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    // Still down: the focus did not leave the button while the key was held.
    if (!event->isAutoRepeat() && isDown()) {
        setDown(false);
        click();
    }
}
