#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "TApplication.h"
#include "WinMain.h"

extern bool Form3Constructed;

// WinMain with a main window that throws while it is built: the error box is
// shown with the title as caption, no window appears, and the exit status
// tells a launcher the program did not start.
class TestFailedStartup : public QObject {
    Q_OBJECT

private slots:
    void error_box_then_status_one() {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int windowsVisible = -1;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            windowsVisible = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != box && w->isVisible()) ++windowsVisible;
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);

        const int status = WinMain(nullptr, nullptr, nullptr, 0);

        QCOMPARE(status, 1);
        QCOMPARE(title, "Morvek Dice Pool Generator");
        QCOMPARE(text, "The main window could not be built.");
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(windowsVisible, 0);
        QVERIFY(!Form3Constructed);  // nothing after the failure ran
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TestFailedStartup tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_failed_startup.moc"
