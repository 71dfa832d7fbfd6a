// 100,000 Rolls in a row on the real main window (offscreen platform), each a
// click and the repaint it causes. Prints the time per Roll and the resident
// memory for each block of 10,000, and how the last block compares with the
// one after the first thousand: both must stay flat.
#include <QFile>
#include <QTest>
#include <chrono>
#include <cstdio>

#include "ProgramLook.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit3.h"

namespace {

double ResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

double RollsMicroseconds(int rolls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rolls; ++i) {
        QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();  // what the Roll posted, then its repaint, now
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(Form1, &request);
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / rolls;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.Initialize();
    ApplyProgramLook(MORVEK_BUILT_FINER_ART);
    std::int64_t seconds = 1798000000;
    Form1 = new TForm1([&] { return seconds; });
    Form3 = new TForm3;
    Form1->Show();
    QCoreApplication::processEvents();

    const double warm = RollsMicroseconds(1000);
    std::printf("first 1,000 Rolls: %.1f us each, %.1f MiB resident\n", warm, ResidentMiB());
    std::printf("%8s %12s %10s\n", "Rolls", "us per Roll", "MiB");
    double settled = 0, last = 0, settledRss = 0, lastRss = 0;
    for (int block = 1; block <= 10; ++block) {
        const int rolls = block == 1 ? 9000 : 10000;  // 1,000 above, then blocks of 10,000
        last = RollsMicroseconds(rolls);
        lastRss = ResidentMiB();
        if (block == 1) settled = last, settledRss = lastRss;
        std::printf("%8d %12.1f %10.1f\n", block * 10000, last, lastRss);
    }
    std::printf("last block / first block: time %.2f, memory %+.2f MiB\n", last / settled,
                lastRss - settledRss);
    delete Form3;
    delete Form1;
    return 0;
}
