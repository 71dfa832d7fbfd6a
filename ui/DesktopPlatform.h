#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The Qt platform the program asks for where Qt's own choice gives its
// windows the wrong frame: in a GNOME Wayland session, XWayland, so that
// GNOME draws its own frame and honours the windows' buttons (natively Qt
// draws a title bar of its own with every button). Empty leaves the choice to
// Qt, as it does whenever the user names a platform or a Wayland decoration.
// The environment is read one variable at a time: a copy of all of it would
// cost every start its own pages of Qt.
using EnvironmentVariable = std::function<QString(const char* name)>;
QByteArray PreferredPlatform(const QStringList& arguments, const EnvironmentVariable& environment);
