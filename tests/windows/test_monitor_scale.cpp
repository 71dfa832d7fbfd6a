#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "MonitorScale.h"

using Scales = QList<double>;

namespace {

bool Accepts(const QByteArray& path) {
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    const bool accepted = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return accepted;
}

// A listening socket that nobody serves: connections are taken and never answered.
int Listening(const QByteArray& path) {
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 4) != 0) return -1;
    return s;
}

}  // namespace

// The monitors' scales as a real compositor gives them, and the silent
// answer wherever there is none to give in time.
class TestMonitorScale : public QObject {
    Q_OBJECT

private slots:
    void compositor_data();
    void compositor();
    void nobody_answers();
};

void TestMonitorScale::compositor_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Scales>("scales");
    QTest::newRow("scale 1") << QStringList{} << Scales{1};
    QTest::newRow("scale 2") << QStringList{"--scale=2"} << Scales{2};
    // The mode is the monitor's own, the logical size after its rotation.
    QTest::newRow("scale 2, turned") << QStringList{"--scale=2", "--transform=rotate-90"} << Scales{2};
    QTest::newRow("scale 3, turned and flipped")
        << QStringList{"--scale=3", "--width=1920", "--height=1080", "--transform=flipped-rotate-270"}
        << Scales{3};
    QTest::newRow("no monitor") << QStringList{"--no-outputs"} << Scales{};
}

void TestMonitorScale::compositor() {
    QFETCH(QStringList, options);
    QFETCH(Scales, scales);
    QTemporaryDir runtime;  // 0700, as Wayland wants
    QVERIFY(runtime.isValid());
    const QString socket = runtime.filePath("wayland-morvek");
    QProcess weston;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    weston.setProcessEnvironment(env);
    weston.setStandardOutputFile(runtime.filePath("weston.log"));
    weston.setStandardErrorFile(runtime.filePath("weston.log"), QIODevice::Append);
    weston.start("weston", QStringList{"--backend=headless-backend.so", "--socket=wayland-morvek",
                                       "--idle-time=0", "--no-config"}
                               << options);
    QVERIFY2(weston.waitForStarted(), qPrintable(weston.errorString()));
    // Until it accepts a client, waiting on its end meanwhile.
    const QDeadlineTimer ready(30000);
    while (!Accepts(QFile::encodeName(socket)) && !ready.hasExpired()) {
        if (weston.waitForFinished(20)) {
            QFile log(runtime.filePath("weston.log"));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QFAIL(qPrintable("weston ended before it was ready:\n" + QString::fromLocal8Bit(log.readAll())));
        }
    }
    // A deadline for a busy machine: what is tested here is the answer, not its speed.
    QCOMPARE(MonitorScales(QFile::encodeName(socket).constData(), 30000), scales);
    weston.terminate();
    QVERIFY(weston.waitForFinished());
}

void TestMonitorScale::nobody_answers() {
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QByteArray path = QFile::encodeName(runtime.filePath("wayland-silent"));
    QCOMPARE(MonitorScales(path.constData(), 100), Scales{});  // no socket yet
    const int server = Listening(path);
    QVERIFY(server >= 0);
    QCOMPARE(MonitorScales(path.constData(), 100), Scales{});  // taken, and never answered: returns
    close(server);
    QCOMPARE(MonitorScales("", 100), Scales{});
}

QTEST_APPLESS_MAIN(TestMonitorScale)

#include "test_monitor_scale.moc"
