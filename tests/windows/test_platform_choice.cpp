/*
 * Tests the choice of Qt platform and window decoration made by PreferredPlatform, and the scale
 * check IsFractional. The environment and the monitors' scales are passed in as callables, so no
 * row depends on the real session or on a running compositor. Most rows start from one GNOME on
 * Wayland environment and change a single condition, which makes the expected platform, decoration
 * and use of the probe traceable to that change.
 */
#include <QHash>
#include <QTest>

#include "DesktopPlatform.h"

// Where the program asks for a platform itself, and where it leaves Qt to choose.
class TestPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    void preferred_platform_data();
    void preferred_platform();
    void fractional_data();
    void fractional();
};

using Scales = QList<double>;
// Lets QTest store a list of scales in a column and fetch it again.
Q_DECLARE_METATYPE(Scales)

void TestPlatformChoice::preferred_platform_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("sharpNatively");  // the program's title bar built in, on Qt 6.5 or later
    QTest::addColumn<Scales>("scales");       // what the monitors' probe answers; empty: it failed
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<bool>("probed");

    const QStringList program{"morvek-dice"};
    // The base environment of the table, in which the scale alone decides between XWayland and
    // native Wayland.
    const QStringList gnome{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME",
                            "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
    // Qt tries the names in a semicolon-separated platform list in order, so "xcb;wayland" falls
    // back to Wayland if xcb cannot start. The empty none means that nothing is requested and Qt
    // decides.
    const QByteArray xwayland = "xcb;wayland", native = "wayland", own = "morvek-gnome", none;
    const Scales fractional{1.25};
    const auto with = [&](const QStringList& more) { return QStringList(gnome) << more; };
    // Replaces the text in every entry that contains it, so a pattern can reach further than one
    // variable: "=wayland" turns the session type into x11 and WAYLAND_DISPLAY into x11-0.
    // Replacing a whole entry with UNRELATED=1 takes its variable out of the environment.
    const auto replaced = [&](const char* from, const char* to) {
        return QStringList(gnome).replaceInStrings(QLatin1String(from), QLatin1String(to));
    };

    // GNOME on Wayland: XWayland, placed and framed by GNOME, unless a monitor is at a fractional scale.
    QTest::newRow("whole scale") << program << gnome << true << Scales{1} << xwayland << own << true;
    // Different scales on two monitors are fine for XWayland as long as each is whole.
    QTest::newRow("scale 2, 3") << program << gnome << true << Scales{2, 3} << xwayland << own << true;
    QTest::newRow("fractional") << program << gnome << true << fractional << native << own << true;
    // A single fractional monitor is enough to go native.
    QTest::newRow("one monitor of two fractional")
        << program << gnome << true << Scales{1, 1.75} << native << own << true;
    // A logical width rounded to 1281 instead of 1280 gives about 1.998, which must still count as
    // 2.
    QTest::newRow("rounded logical width")
        << program << gnome << true << Scales{2560.0 / 1281} << xwayland << own << true;
    // The probe ran but returned nothing, and without a known fractional scale the choice stays
    // with XWayland.
    QTest::newRow("scales not learnt") << program << gnome << true << Scales{} << xwayland << own << true;
    // XDG_CURRENT_DESKTOP is a colon-separated list, and GNOME may be any entry of it.
    QTest::newRow("GNOME among others")
        << program << replaced("=GNOME", "=ubuntu:GNOME") << true << fractional << native << own << true;
    QTest::newRow("GNOME Classic") << program << replaced("=GNOME", "=GNOME-Classic:GNOME") << true
                                   << fractional << native << own << true;
    // Where natively the windows would be blurred or get Qt's title bar, nothing is asked of the compositor.
    QTest::newRow("not sharp natively")
        << program << gnome << false << fractional << xwayland << none << false;
    // The probe is not run here, so the fractional scale in the row has no effect. The decoration
    // is still requested, independently of the platform.
    QTest::newRow("no WAYLAND_DISPLAY") << program << replaced("WAYLAND_DISPLAY=wayland-0", "UNRELATED=1")
                                        << true << fractional << xwayland << own << false;
    // Setting WAYLAND_SOCKET also rules out the probe, even with WAYLAND_DISPLAY present.
    QTest::newRow("WAYLAND_SOCKET") << program << with({"WAYLAND_SOCKET=3"}) << true << fractional << xwayland
                                    << own << false;
    // Without DISPLAY there is no XWayland to ask for, so the platform is left to Qt and no probe
    // is needed; only the decoration is set.
    QTest::newRow("no XWayland") << program << replaced("DISPLAY=:0", "UNRELATED=1") << true << fractional
                                 << none << own << false;
    QTest::newRow("no XWayland, not sharp natively")
        << program << replaced("DISPLAY=:0", "UNRELATED=1") << false << fractional << none << none << false;
    // An empty value counts as not set, unlike the row further down where the variable names a
    // platform.
    QTest::newRow("empty QT_QPA_PLATFORM")
        << program << with({"QT_QPA_PLATFORM="}) << true << fractional << native << own << true;
    // The bare word "platform" has no dash and is not the -platform option, so the program still
    // makes its own choice.
    QTest::newRow("other options") << (QStringList(program) << "-style"
                                                            << "fusion"
                                                            << "platform")
                                   << gnome << true << fractional << native << own << true;

    // Elsewhere, or where the user chose, Qt's own choice.
    QTest::newRow("GNOME on X11") << program << replaced("=wayland", "=x11") << true << fractional << none
                                  << none << false;
    QTest::newRow("KDE on Wayland") << program << replaced("=GNOME", "=KDE") << true << fractional << none
                                    << none << false;
    // The filter keeps only the session type, so both display variables are gone along with the
    // desktop name.
    QTest::newRow("no desktop named") << program << QStringList(gnome).filter("XDG_SESSION_TYPE") << true
                                      << fractional << none << none << false;
    QTest::newRow("QT_QPA_PLATFORM") << program << with({"QT_QPA_PLATFORM=wayland"}) << true << fractional
                                     << none << none << false;
    // A decoration chosen by the user is enough to leave the platform to Qt as well.
    QTest::newRow("QT_WAYLAND_DECORATION")
        << program << with({"QT_WAYLAND_DECORATION=bradient"}) << true << fractional << none << none << false;
    QTest::newRow("-platform") << (QStringList(program) << "-platform"
                                                        << "xcb")
                               << gnome << true << fractional << none << none << false;
    // The double dash and the value joined by "=" must be recognised just like the two-argument
    // form above.
    QTest::newRow("--platform=") << (QStringList(program) << "--platform=xcb") << gnome << true << fractional
                                 << none << none << false;
}

void TestPlatformChoice::preferred_platform() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, sharpNatively);
    QFETCH(Scales, scales);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, decoration);
    QFETCH(bool, probed);
    QHash<QString, QString> env;
    // Splits at the first "=" only, so a value may itself contain that sign. "QT_QPA_PLATFORM="
    // becomes an entry with an empty value.
    for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    int probes = 0;
    const PlatformChoice choice = PreferredPlatform(
        arguments, [&](const char* name) { return env.value(QLatin1String(name)); }, sharpNatively,
        [&] { return ++probes, scales; });
    QCOMPARE(choice.platform, platform);
    QCOMPARE(choice.decoration, decoration);
    QCOMPARE(probes, probed ? 1 : 0);
}

void TestPlatformChoice::fractional_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fractional");
    // The last two come from logical widths one pixel off, about 0.9995 and 2.001, and must count
    // as whole although they are not exact.
    for (const double whole : {1.0, 2.0, 3.0, 1920.0 / 1921, 3840.0 / 1919})
        QTest::addRow("%g", whole) << whole << false;
    // 1366 / 1093 is about 1.2498, a rounded 1.25 that must stay fractional. The tolerance
    // therefore has to lie between these near misses and the ones above.
    for (const double part : {1.25, 1.5, 1.75, 2.25, 4.0 / 3, 1366.0 / 1093})
        QTest::addRow("%g", part) << part << true;
}

void TestPlatformChoice::fractional() {
    QFETCH(double, scale);
    QFETCH(bool, fractional);
    QCOMPARE(IsFractional(scale), fractional);
}

QTEST_APPLESS_MAIN(TestPlatformChoice)

#include "test_platform_choice.moc"
