#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#include "CommandLine.h"
#include "DesktopPlatform.h"
#include "ProgramLook.h"
#include "TApplication.h"
#include "WinMain.h"

#ifdef MORVEK_GNOME_DECORATION
#include <QtPlugin>
// The title bar natively on GNOME: QT_WAYLAND_DECORATION=morvek-gnome.
Q_IMPORT_PLUGIN(GnomeDecorationPlugin)
#endif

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

    const QByteArray platform =
        PreferredPlatform(arguments, [](const char* name) { return qEnvironmentVariable(name); });
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
    TApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry (Wayland uses it as the app id).
    QGuiApplication::setDesktopFileName("org.morvek.DicePoolGenerator");
    ApplyProgramLook(QCoreApplication::applicationDirPath() + QStringLiteral("/" MORVEK_FINER_ART));
    return WinMain(nullptr, nullptr, nullptr, 0);
}
