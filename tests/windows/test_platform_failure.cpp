/*
 * Checks the whole text that PlatformFailureText returns against rows that pair a start situation
 * with the reason a user should read. failure_text_data fills the table, using small helpers that
 * rebuild Qt's messages, and failure_text turns a row into a PlatformFailure and compares the
 * result. A row holds just the reason and a flag for Qt's fatal message; the program name, the
 * lines Qt said and that message are added in failure_text. So the order name, reason, said lines,
 * fatal message is fixed there and not in the rows.
 */
#include <QTest>

#include "PlatformStartGuard.h"

// What is printed when no platform can start: the program's reason, from what
// it knows, then what Qt said as it said it. The rows give what Qt 6.4
// (Debian 12) and Qt 6.8 (Debian 13) really say on the way to each failure.
class TestPlatformFailure : public QObject {
    Q_OBJECT

private slots:
    void failure_text_data();
    void failure_text();
};

namespace {

// The order counts: kInstalled joins this list as it stands, and the reason must match it exactly.
// kNoPlugin names the same ten plugins in another order, so a reason copied from Qt's message
// would fail the comparison.
const QStringList kDebianPlugins{"eglfs",        "linuxfb", "minimal", "minimalegl",  "offscreen",
                                 "vkkhrdisplay", "vnc",     "wayland", "wayland-egl", "xcb"};
// Qt's fatal message, in both releases; the list follows where any plugin was found.
const QString kFailed = QStringLiteral(
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n");
const QString kNoPlugin = kFailed +
                          "\nAvailable platform plugins are: wayland-egl, minimal, linuxfb, offscreen, xcb, "
                          "eglfs, vnc, vkkhrdisplay, minimalegl, wayland.\n";

QString NotFound(const QString& name) {
    return QStringLiteral("qt.qpa.plugin: Could not find the Qt platform plugin \"%1\" in \"\"").arg(name);
}

QString NotLoaded(const QString& name) {
    return QStringLiteral(
               "qt.qpa.plugin: Could not load the Qt platform plugin \"%1\" in \"\" even though it was "
               "found.")
        .arg(name);
}

// Lines come in the order Qt prints them: the failed connection, for 6.8 the cursor library hint,
// then the plugin that was found but not loaded. An empty display leaves the first line ending in
// a space.
QStringList X11Said(const QString& qt, const QString& display) {
    QStringList said{"qt.qpa.xcb: could not connect to display " + display};
    if (qt == "6.8")
        said << "qt.qpa.plugin: From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb "
                "platform plugin.";
    return said << NotLoaded("xcb");
}

const QStringList kWaylandSaid{"Failed to create wl_display (No such file or directory)",
                               NotLoaded("wayland")};

const QString kCheck = "Check that the display server is running and that this user may use it.\n";
// Has to stay below kDebianPlugins, since objects at namespace scope in one file are initialised
// in the order of their definitions. The same holds for kNoPlugin after kFailed.
const QString kInstalled = "Installed platform plugins: " + kDebianPlugins.join(", ") + ".\n";

}  // namespace

void TestPlatformFailure::failure_text_data() {
    // Each row streams its values in the order of these columns and with exactly these types;
    // QFETCH then finds them by name. A new column needs a value in each row below.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("fatal");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("fatalShown");

    const QStringList none;
    for (const QString qt : {"6.4", "6.8"}) {
        // Returns a pointer because a plain auto return type would drop the reference and try to
        // copy the row; the callers dereference it to stream into it. The release goes in front of
        // the name, as in "6.4: both displays", which keeps the rows of the two passes apart.
        const auto row = [&](const char* name) { return &QTest::newRow(qPrintable(qt + ": " + name)); };
        *row("no display at all") << none << none << kDebianPlugins << X11Said(qt, "") << kNoPlugin
                                  << "no X11 or Wayland display was found: DISPLAY and WAYLAND_DISPLAY are "
                                     "unset.\nStart it from a desktop session, or set DISPLAY or "
                                     "WAYLAND_DISPLAY.\n"
                                  << false;
        *row("an X11 display nobody serves")
            << none << QStringList{"DISPLAY=:77"} << kDebianPlugins << X11Said(qt, ":77") << kNoPlugin
            << "could not connect to the X11 display \":77\".\n" + kCheck << false;
        *row("--display over DISPLAY") << QStringList{"--display", ":78"} << QStringList{"DISPLAY=:77"}
                                       << kDebianPlugins << X11Said(qt, ":78") << kNoPlugin
                                       << "could not connect to the X11 display \":78\".\n" + kCheck << false;
        *row("--platform over QT_QPA_PLATFORM, not installed")
            << QStringList{"--platform", "no-such-plugin"} << QStringList{"QT_QPA_PLATFORM=xcb"}
            << kDebianPlugins << QStringList{NotFound("no-such-plugin")} << kNoPlugin
            << "the Qt platform plugin \"no-such-plugin\" is not installed.\n" + kInstalled << false;
        *row("a list of platforms")
            << none << QStringList{"QT_QPA_PLATFORM=no-such;xcb"} << kDebianPlugins
            << QStringList{NotFound("no-such")} + X11Said(qt, "") << kNoPlugin
            << "the Qt platform plugin \"no-such\" is not installed; no X11 display is "
               "set (DISPLAY is unset).\n" +
                   kInstalled
            << false;
        *row("a Wayland display nobody serves, then no X11 display")
            << none << QStringList{"WAYLAND_DISPLAY=morvek-none"} << kDebianPlugins
            << kWaylandSaid + X11Said(qt, "") << kNoPlugin
            << "could not connect to the Wayland display \"morvek-none\"; no X11 display is set (DISPLAY is "
               "unset).\n" +
                   kCheck
            << false;
        *row("-platform wayland, no display named")
            << QStringList{"-platform", "wayland"} << none << kDebianPlugins << kWaylandSaid << kNoPlugin
            << "could not connect to the Wayland display \"wayland-0\".\n" + kCheck << false;
        *row("both displays")
            << none << QStringList{"WAYLAND_DISPLAY=morvek-none", "DISPLAY=:77"} << kDebianPlugins
            << kWaylandSaid + X11Said(qt, ":77") << kNoPlugin
            << "could not connect to the Wayland display \"morvek-none\"; could not connect "
               "to the X11 display \":77\".\n" +
                   kCheck
            << false;
        // A plugin that ends the start with its own fatal message: only Qt can say why.
        *row("eglfs with no screen") << none << QStringList{"QT_QPA_PLATFORM=eglfs"} << kDebianPlugins << none
                                     << "Could not find DRM device!"
                                     << "the Qt platform plugin \"eglfs\" could not start.\n"
                                     << true;
    }
    // From here on the rows do not depend on the release, so they stand outside the loop and run
    // once. With nothing installed the fatal message has no plugin list, hence kFailed, and the
    // reason says "none".
    QTest::newRow("no platform plugin installed")
        << none << QStringList{"DISPLAY=:0"} << none << QStringList{NotFound("xcb")} << kFailed
        << "the Qt platform plugin \"xcb\" is not installed.\nInstalled platform plugins: none.\n"
        << false;
    // The reason comes from what the program knows, never from Qt's wording.
    QTest::newRow("wording no Qt has used")
        << none << QStringList{"DISPLAY=:77"} << kDebianPlugins << QStringList{"qt.qpa.xcb: :77 is not there"}
        << "Gave up."
        << "could not connect to the X11 display \":77\".\n" + kCheck << false;
    // After a colon come the plugin's own options.
    QTest::newRow("a platform's own options") << QStringList{"-platform", "vnc:size=800x600"} << none
                                              << kDebianPlugins << none << "Could not listen."
                                              << "the Qt platform plugin \"vnc\" could not start.\n"
                                              << true;
}

void TestPlatformFailure::failure_text() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, said);
    QFETCH(QString, fatal);
    QFETCH(QString, reason);
    QFETCH(bool, fatalShown);

    PlatformFailure failure;
    // The program's name goes first, as in argv, so the row's own arguments start at index 1.
    failure.arguments = QStringList{"morvek-dice"} + arguments;
    // Cuts at the first equals sign only: "QT_QPA_PLATFORM=no-such;xcb" gives the name
    // QT_QPA_PLATFORM and the value "no-such;xcb", and a further equals sign would stay in the
    // value.
    for (const QString& entry : environment)
        failure.environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
    failure.installed = installed;
    failure.said = said;
    failure.fatal = fatal;

    QString expected = "morvek-dice: " + reason;
    // Qt's lines are stored without a line end and get one here, while the reason brings its own.
    // The fatal message may come either way, so the next step adds a line end just where it lacks
    // one: "Could not find DRM device!" gets it.
    for (const QString& line : said) expected += line + '\n';
    if (fatalShown) expected += fatal.endsWith('\n') ? fatal : fatal + '\n';
    QCOMPARE(PlatformFailureText("morvek-dice", failure), expected);
}

// No application object is made, so the test needs no display or platform plugin itself.
QTEST_APPLESS_MAIN(TestPlatformFailure)
#include "test_platform_failure.moc"
