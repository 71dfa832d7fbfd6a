#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <array>

namespace {

// The options QGuiApplication, QApplication and the X11 platform plugin take
// out of argv themselves; hidden from --help, listed in the manual page.
constexpr std::array kQtOptionsWithValue{"platform",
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
constexpr std::array kQtFlags{"reverse", "testability", "widgetcount", "nograb", "dograb"};

void AddHidden(QCommandLineParser& parser, const QString& name, const QString& valueName) {
    QCommandLineOption option(name, QString(), valueName);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

// The option as the user typed it, for the warning line.
QString Typed(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument;
        while (bare.startsWith('-')) bare.remove(0, 1);
        if (argument.startsWith('-') && bare.section('=', 0, 0) == name) return argument;
    }
    return name;
}

// The option whose value is missing: the last argument, as only it can lack one.
QString Unfinished(const QStringList& arguments) {
    return arguments.size() > 1 ? arguments.last() : QString();
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    // As a menu starts it: nothing to read, and no parser to load.
    if (arguments.size() <= 1) return {};
    const QString program = QCoreApplication::applicationName();
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform xcb), so ours are read the same way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Roll a pool of ten-sided dice and count the successes.\n"
                       "Qt's standard options (-platform, -display, -style, -reverse and others)\n"
                       "are also accepted; see %1(6). Any other option or argument is ignored.")
            .arg(program));
    const QCommandLineOption help({"h", "help"}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({"v", "version"}, QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kQtOptionsWithValue) AddHidden(parser, name, QStringLiteral("value"));
    for (const char* name : kQtFlags) AddHidden(parser, name, QString());

    QStringList ignored;
    if (!parser.parse(arguments)) {
        for (const QString& name : parser.unknownOptionNames()) ignored << Typed(arguments, name);
        if (ignored.isEmpty()) ignored << Unfinished(arguments);  // the one other error: a missing value
    }
    ignored << parser.positionalArguments();

    CommandLine result;
    if (!ignored.isEmpty()) {
        for (QString& argument : ignored) argument = QLatin1Char('\'') + argument + QLatin1Char('\'');
        result.ignored = QStringLiteral("%1: ignoring %2, which it does not take.\n")
                             .arg(program, ignored.join(QStringLiteral(", ")));
    }
    if (parser.isSet(help)) {
        // The usage line names the program only when an application object exists.
        result.action = CommandLine::Action::Help;
        result.output = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
    } else if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.output = QStringLiteral("%1 %2\n").arg(program, QCoreApplication::applicationVersion());
    }
    return result;
}
