/*
 * Feeds argument lists to ParseCommandLine and compares the action, the message about ignored
 * arguments and the output text. Each row of parse_data gives the arguments without the program
 * name, the expected action and the expected message; parse() adds the name and checks the output
 * according to the action. The application name and version are set once, before the first row
 * runs.
 */
#include <QCoreApplication>
#include <QTest>

#include "CommandLine.h"

// The command line as main() reads it, before any application object exists:
// what it asks for, what it prints, and the one line naming what it ignores.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
};

void TestCommandLine::initTestCase() {
    // Both setters are static and work without an application object. The values must agree with
    // the name and version spelled out in the expected texts below.
    QCoreApplication::setApplicationName("morvek-dice");
    QCoreApplication::setApplicationVersion("1.2.0");
}

void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("ignored");

    // The actions travel through the table as int, and parse() casts the result the same way
    // before comparing.
    constexpr int run = int(CommandLine::Action::Run);
    constexpr int help = int(CommandLine::Action::Help);
    constexpr int version = int(CommandLine::Action::Version);
    // Callers pass the names already quoted, and joined by commas if there are several: "'-x'"
    // gives "morvek-dice: ignoring '-x', which it does not take." and a newline.
    const auto ignoring = [](const QString& what) {
        return "morvek-dice: ignoring " + what + ", which it does not take.\n";
    };
    QTest::newRow("nothing") << QStringList{} << run << QString();
    QTest::newRow("--help") << QStringList{"--help"} << help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << help << QString();
    QTest::newRow("--version") << QStringList{"--version"} << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << version << QString();
    // Help wins even when it comes after the version option.
    QTest::newRow("help before version") << QStringList{"--version", "--help"} << help << QString();
    // Qt's own options are left for Qt, in each of the spellings Qt reads.
    QTest::newRow("Qt's options") << QStringList{"-platform", "offscreen", "-style", "Fusion", "-reverse"}
                                  << run << QString();
    // The values ":5", "none" and "x" must be taken together with the options before them, or they
    // would be named as stray arguments. The closing -v shows that parsing goes on past them.
    QTest::newRow("Qt's options, other spellings")
        << QStringList{"-display",      ":5", "--platformtheme", "none",
                       "-qwindowtitle", "x",  "--style=Fusion",  "-v"}
        << version << QString();
    // Anything else is named once and otherwise ignored, so the window still opens.
    QTest::newRow("an unknown option")
        << QStringList{"--no-such-option"} << run << ignoring("'--no-such-option'");
    // An ignored option does not keep a known one from taking effect.
    QTest::newRow("an unknown short option") << QStringList{"-x", "-h"} << help << ignoring("'-x'");
    QTest::newRow("a file from a launcher")
        << QStringList{"/tmp/roll.txt"} << run << ignoring("'/tmp/roll.txt'");
    // The message groups options before arguments whatever their order on the command line, and
    // repeats an option with its "=1" attached.
    QTest::newRow("options first, then arguments")
        << QStringList{"-v", "stray", "--bogus=1"} << version << ignoring("'--bogus=1', 'stray'");
    // With nothing after it, -platform has no value to take, so it is reported like an unknown
    // option.
    QTest::newRow("a Qt option lacking its value")
        << QStringList{"-v", "-platform"} << version << ignoring("'-platform'");
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, ignored);

    // The program name takes the first place, as it does in argv.
    const CommandLine result = ParseCommandLine(QStringList{"morvek-dice"} + arguments);
    QCOMPARE(int(result.action), action);
    QCOMPARE(result.ignored, ignored);
    switch (result.action) {
        case CommandLine::Action::Run:
            // A normal start prints nothing, even when the ignored message is not empty.
            QCOMPARE(result.output, QString());
            break;
        case CommandLine::Action::Version:
            QCOMPARE(result.output, "morvek-dice 1.2.0\n");
            break;
        case CommandLine::Action::Help:
            // Only the first line and some key phrases are fixed, so the rest of the help text may
            // change without touching this test.
            QVERIFY2(result.output.startsWith("Usage: morvek-dice [options]\n"), qPrintable(result.output));
            QVERIFY(result.output.contains("-h, --help"));
            QVERIFY(result.output.contains("-v, --version"));
            QVERIFY(result.output.contains("Any other option or argument is ignored."));
            QVERIFY2(!result.output.contains("qwindowgeometry"),
                     "Qt's options are listed in the manual page only");
            break;
    }
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
