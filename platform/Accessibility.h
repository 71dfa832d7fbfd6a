#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// The role a screen reader is told for a widget whose class alone would make
// it a plain container: a window, a dialog, a picture. Call it before the
// widget is first reached through accessibility, at the start of its
// constructor: the interface made then lasts as long as the widget.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Has a screen reader speak `text` on its own, politely, after what it is
// saying: for a result that appears where the focus is not. Does nothing
// while no assistive technology listens.
void Announce(QWidget* window, const QString& text);
