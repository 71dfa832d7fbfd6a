#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <cstdio>

#include "CommandLine.h"
#include "DesktopPlatform.h"
#include "MonitorScale.h"
#include "ProgramLook.h"
#include "TApplication.h"
#include "WinMain.h"

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("morvek-dice"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVEK_VERSION));

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = ParseCommandLine(arguments);
    std::fputs(commandLine.ignored.toLocal8Bit().constData(), stderr);
    if (commandLine.action != CommandLine::Action::Run) {
        std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
        return 0;
    }

#ifdef MORVEK_GNOME_DECORATION
    // Qt draws a fractional scale natively from 6.5 on.
    const bool sharpNatively = QLibraryInfo::version() >= QVersionNumber(6, 5);
#else
    const bool sharpNatively = false;  // natively the windows would get Qt's own title bars
#endif
    const PlatformChoice choice = PreferredPlatform(
        arguments, [](const char* name) { return qEnvironmentVariable(name); }, sharpNatively,
        // A compositor answers in a millisecond; one held up longer than a
        // second would show no window sooner either, and a shorter bound sent
        // starts on a loaded machine to XWayland, blurred, now and then.
        [] { return MonitorScales(qgetenv("WAYLAND_DISPLAY").constData(), 1000); });
    if (!choice.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", choice.platform);
    if (!choice.decoration.isEmpty()) qputenv("QT_WAYLAND_DECORATION", choice.decoration);
    TApplication application(argc, argv);
#ifdef MORVEK_GNOME_DECORATION
    // The title bar natively on GNOME (QT_WAYLAND_DECORATION=morvek-gnome), a
    // plugin of the program's own: looked for only where it is wanted.
    if (choice.decoration == "morvek-gnome")
        QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/" MORVEK_PLUGINS));
#endif
    // Lets the desktop match the window to its menu entry (Wayland uses it as the app id).
    QGuiApplication::setDesktopFileName("org.morvek.DicePoolGenerator");
    ApplyProgramLook(QCoreApplication::applicationDirPath() + QStringLiteral("/" MORVEK_FINER_ART));
    return WinMain(nullptr, nullptr, nullptr, 0);
}
