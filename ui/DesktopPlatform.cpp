#include "DesktopPlatform.h"

#include <algorithm>

namespace {

bool NamesPlatform(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        // Qt takes -platform and --platform, with the value after a space or '='.
        QString bare = argument;
        if (bare.startsWith(QLatin1String("--"))) bare.remove(0, 1);
        if (bare == QLatin1String("-platform") || bare.startsWith(QLatin1String("-platform="))) return true;
    }
    return false;
}

bool IsGnome(const QString& desktops) {
    return std::ranges::any_of(desktops.split(':'), [](const QString& desktop) {
        return desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

QByteArray PreferredPlatform(const QStringList& arguments, const EnvironmentVariable& environment) {
    const auto set = [&](const char* name) { return !environment(name).isEmpty(); };
    if (NamesPlatform(arguments) || set("QT_QPA_PLATFORM") || set("QT_WAYLAND_DECORATION")) return {};
    if (environment("XDG_SESSION_TYPE") != QLatin1String("wayland")) return {};
    if (!IsGnome(environment("XDG_CURRENT_DESKTOP")) || !set("DISPLAY")) return {};
    // Natively on Wayland if XWayland cannot be reached after all.
    return QByteArrayLiteral("xcb;wayland");
}
