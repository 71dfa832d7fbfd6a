#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The Qt platform the program asks for where Qt's own choice gives its
// windows the wrong frame or a blurred picture, and the Wayland decoration
// that goes with it. In a GNOME Wayland session: XWayland, so that GNOME
// draws its own frame, places the windows and honours their buttons (natively
// Qt draws a title bar of its own with every button); but natively, with the
// program's own GNOME title bar, where a monitor's scale is fractional and
// the program can draw it sharply there (sharpNatively: the title bar is
// built in and Qt draws fractional scales itself), since through XWayland
// mutter would resample the windows. Empty leaves the choice to Qt, as it
// does whenever the user names a platform or a Wayland decoration.
struct PlatformChoice {
    QByteArray platform;    // for QT_QPA_PLATFORM
    QByteArray decoration;  // for QT_WAYLAND_DECORATION
};
// The environment is read one variable at a time: a copy of all of it would
// cost every start its own pages of Qt. The monitors' scales are asked for
// only where they decide, and an empty answer keeps XWayland.
using EnvironmentVariable = std::function<QString(const char* name)>;
using MonitorScaleProbe = std::function<QList<double>()>;
PlatformChoice PreferredPlatform(const QStringList& arguments, const EnvironmentVariable& environment,
                                 bool sharpNatively, const MonitorScaleProbe& monitorScales);

// Whether a monitor's scale is not a whole one: Qt on X11 and XWayland draw
// whole scales only. The tolerance takes in the compositor's rounding of a
// monitor's logical size to whole pixels.
bool IsFractional(double scale);
