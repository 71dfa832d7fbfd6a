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
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
