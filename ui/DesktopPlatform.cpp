#include "DesktopPlatform.h"

#include <algorithm>
#include <cmath>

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

bool IsFractional(double scale) { return std::abs(scale - std::round(scale)) > 0.01; }

PlatformChoice PreferredPlatform(const QStringList& arguments, const EnvironmentVariable& environment,
                                 bool sharpNatively, const MonitorScaleProbe& monitorScales) {
    const auto set = [&](const char* name) { return !environment(name).isEmpty(); };
    if (NamesPlatform(arguments) || set("QT_QPA_PLATFORM") || set("QT_WAYLAND_DECORATION")) return {};
    if (environment("XDG_SESSION_TYPE") != QLatin1String("wayland")) return {};
    if (!IsGnome(environment("XDG_CURRENT_DESKTOP"))) return {};
    // Wherever Qt may yet go native, with the program's own title bar.
    const QByteArray decoration = sharpNatively ? QByteArrayLiteral("morvek-gnome") : QByteArray();
    if (!set("DISPLAY")) return {{}, decoration};
    // A WAYLAND_SOCKET is one connection, handed over for Qt: the probe's would take it.
    if (sharpNatively && set("WAYLAND_DISPLAY") && !set("WAYLAND_SOCKET")) {
        const QList<double> scales = monitorScales();
        if (std::any_of(scales.begin(), scales.end(), IsFractional))
            return {QByteArrayLiteral("wayland"), decoration};
    }
    // Natively on Wayland if XWayland cannot be reached after all.
    return {QByteArrayLiteral("xcb;wayland"), decoration};
}
