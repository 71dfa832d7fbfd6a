#include <QHash>
#include <QTest>

#include "DesktopPlatform.h"

// Where the program asks for a platform itself, and where it leaves Qt to choose.
class TestPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    void preferred_platform_data();
    void preferred_platform();
};

void TestPlatformChoice::preferred_platform_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("platform");

    const QStringList program{"morvek-dice"};
    const QStringList gnome{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME",
                            "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
    const QByteArray xwayland = "xcb;wayland";
    QTest::newRow("GNOME on Wayland") << program << gnome << xwayland;
    QTest::newRow("GNOME among others")
        << program << QStringList(gnome).replaceInStrings("=GNOME", "=ubuntu:GNOME") << xwayland;
    QTest::newRow("GNOME Classic") << program
                                   << QStringList(gnome).replaceInStrings("=GNOME", "=GNOME-Classic:GNOME")
                                   << xwayland;
    QTest::newRow("GNOME on X11") << program << QStringList(gnome).replaceInStrings("=wayland", "=x11")
                                  << QByteArray();
    QTest::newRow("KDE on Wayland") << program << QStringList(gnome).replaceInStrings("=GNOME", "=KDE")
                                    << QByteArray();
    QTest::newRow("no desktop named")
        << program << QStringList(gnome).filter("XDG_SESSION_TYPE") << QByteArray();
    QTest::newRow("no XWayland") << program
                                 << QStringList(gnome).replaceInStrings("DISPLAY=:0", "UNRELATED=1")
                                 << QByteArray();
    QTest::newRow("QT_QPA_PLATFORM") << program << (QStringList(gnome) << "QT_QPA_PLATFORM=wayland")
                                     << QByteArray();
    QTest::newRow("QT_WAYLAND_DECORATION")
        << program << (QStringList(gnome) << "QT_WAYLAND_DECORATION=bradient") << QByteArray();
    QTest::newRow("-platform") << (QStringList(program) << "-platform"
                                                        << "wayland")
                               << gnome << QByteArray();
    QTest::newRow("--platform=") << (QStringList(program) << "--platform=wayland") << gnome << QByteArray();
    QTest::newRow("other options") << (QStringList(program) << "-style"
                                                            << "fusion"
                                                            << "platform")
                                   << gnome << xwayland;
    QTest::newRow("empty QT_QPA_PLATFORM")
        << program << (QStringList(gnome) << "QT_QPA_PLATFORM=") << xwayland;
}

void TestPlatformChoice::preferred_platform() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, platform);
    QHash<QString, QString> env;
    for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    QCOMPARE(PreferredPlatform(arguments, [&](const char* name) { return env.value(QLatin1String(name)); }),
             platform);
}

QTEST_APPLESS_MAIN(TestPlatformChoice)

#include "test_platform_choice.moc"
