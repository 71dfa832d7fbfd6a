#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// The options QGuiApplication, QApplication and the X11 platform plugin take
// out of argv themselves; hidden from --help, listed in the manual page.
constexpr const char* kQtOptionsWithValue[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "geometry",
                                               "qwindowicon",
                                               "icon",
                                               "qwindowtitle",
                                               "title",
                                               "session",
                                               "display",
                                               "name",
                                               "visual",
                                               "style",
                                               "stylesheet",
                                               "qmljsdebugger"};
constexpr const char* kQtFlags[] = {"reverse", "testability", "widgetcount", "nograb", "dograb"};

void AddHidden(QCommandLineParser& parser, const QString& name, const QString& valueName) {
    QCommandLineOption option(name, QString(), valueName);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

// The argument as the user typed it, for the error line.
QString Typed(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument;
        while (bare.startsWith('-')) bare.remove(0, 1);
        if (argument.startsWith('-') && bare.section('=', 0, 0) == name) return argument;
    }
    return name;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    const QString program = QCoreApplication::applicationName();
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform xcb), so ours are read the same way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Roll a pool of ten-sided dice and count the successes.\n"
                       "Qt's standard options (-platform, -display, -style, -reverse and others)\n"
                       "are also accepted; see %1(6).")
            .arg(program));
    const QCommandLineOption help({"h", "help"}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({"v", "version"}, QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kQtOptionsWithValue) AddHidden(parser, name, QStringLiteral("value"));
    for (const char* name : kQtFlags) AddHidden(parser, name, QString());

    const QString hint = QStringLiteral("Try '%1 --help'.").arg(program);
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        const QString what =
            unknown.isEmpty() ? parser.errorText().replace(0, 1, parser.errorText().left(1).toLower())
                              : QStringLiteral("unknown option '%1'.").arg(Typed(arguments, unknown.first()));
        return {CommandLine::Action::Fail, QStringLiteral("%1: %2 %3\n").arg(program, what, hint)};
    }
    if (!parser.positionalArguments().isEmpty())
        return {CommandLine::Action::Fail, QStringLiteral("%1: unexpected argument '%2'. %3\n")
                                               .arg(program, parser.positionalArguments().first(), hint)};
    if (parser.isSet(help)) {
        // The usage line names the program only when an application object exists.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), program);
        return {CommandLine::Action::Help, text};
    }
    if (parser.isSet(version))
        return {CommandLine::Action::Version,
                QStringLiteral("%1 %2\n").arg(program, QCoreApplication::applicationVersion())};
    return {};
}
