// Runs on X11 with the accessibility bus up, where Qt's bridge to it is
// active: only then does Qt pass accessibility events on.
#include <QAccessible>
#include <QTest>

#include "Accessibility.h"
#include "Unit1.h"
#include "seed_search.h"
#include "window_test_main.h"

namespace {

// What a screen reader would be told to announce, whichever way this Qt has.
QStringList announced;

void RecordAnnouncement(QAccessibleEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        announced << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#else
    if (event->type() == QAccessible::ObjectShow &&
        event->accessibleInterface()->role() == QAccessible::Notification)
        announced << event->accessibleInterface()->text(QAccessible::Name);
#endif
}

}  // namespace

class TestAnnounce : public QObject {
    Q_OBJECT

    std::int64_t seconds_ = SecondsOpeningWith({0, 1, 5, 7});

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
        QAccessible::installUpdateHandler(RecordAnnouncement);
        Form1 = new TForm1([this] { return seconds_; });
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void cleanupTestCase() {
        QAccessible::installUpdateHandler(nullptr);
        delete Form1;
        Form1 = nullptr;
    }

    void heard_not_seen() {
        announced.clear();
        const QImage before = Form1->grab().toImage();
        Announce(Form1, "Heard");
        Announce(Form1, "Heard again");
        QCOMPARE(announced, (QStringList{"Heard", "Heard again"}));
        QCOMPARE(Form1->grab().toImage(), before);
    }

    // The tally first, then the faces in play.
    void roll_and_reroll_say_their_result() {
        for (int i = 0; i < 7; ++i) QTest::keyClick(Form1->ComboBoxDice, Qt::Key_Down);  // 3 dice
        announced.clear();
        QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
        QTest::mouseClick(Form1->ButtonReRoll, Qt::LeftButton);
        QCOMPARE(announced, (QStringList{"1 success: ten, one, 5.", "2 successes: 7, one, 5."}));
        QCOMPARE(Form1->Label1->text(), "7");
    }
};

WINDOW_TEST_MAIN(TestAnnounce)
#include "test_announce.moc"
