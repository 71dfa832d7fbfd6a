// Runs on X11 with the accessibility bus up, where Qt's bridge to it is
// active: only then does Qt pass accessibility events on.
#include <QAbstractItemView>
#include <QAccessible>
#include <QTest>

#include "Accessibility.h"
#include "Unit1.h"
#include "seed_search.h"
#include "window_test_main.h"

namespace {

// What a screen reader would be told to announce, whichever way this Qt has,
// and, before Qt 6.8, each new text of a list.
QStringList announced;
QStringList told;

void RecordAnnouncement(QAccessibleEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        announced << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#else
    // The text is a label's inside the notification: all that Orca puts on a braille display.
    if (event->type() == QAccessible::ObjectShow &&
        event->accessibleInterface()->role() == QAccessible::Notification) {
        QAccessibleInterface* text = event->accessibleInterface()->child(0);
        QCOMPARE(text->role(), QAccessible::StaticText);
        QCOMPARE(event->accessibleInterface()->text(QAccessible::Name), QString());
        announced << text->text(QAccessible::Name);
    }
    if (event->type() == QAccessible::TextUpdated)
        told << static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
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

    // Nothing to roll, and the screen stays as it is: only speech says so.
    void reroll_with_no_ten_says_so() {
        QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
        QTest::mouseClick(Form1->ButtonReRoll, Qt::LeftButton);  // the one ten is now a 7
        announced.clear();
        const QImage before = Form1->grab().toImage();
        QTest::mouseClick(Form1->ButtonReRoll, Qt::LeftButton);
        QCOMPARE(announced, QStringList{"No tens to reroll."});
        QCOMPARE(Form1->grab().toImage(), before);
    }

    // Qt 6.8 tells a screen reader a list's value itself. Before it, Orca
    // reads the value from the list's text, told of each change, and hears
    // each choice by key as an announcement.
    void list_value_is_heard() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QSKIP("Qt tells the value itself");
#else
        TComboBox* list = Form1->ComboBoxDiff;
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(list)->textInterface();
        QVERIFY(text);
        const auto shown = [text] { return text->text(0, text->characterCount()); };
        QCoreApplication::processEvents();  // what the window said on opening
        announced.clear();
        told.clear();
        list->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(announced, QStringList{});  // read from the text with the focus
        QCOMPARE(shown(), "4");
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown})
            QTest::keyClick(list, key);
        list->showPopup();
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // The row picked from the open list is read as the focus comes back.
        const QStringList heard{"Difficulty 5", "Difficulty 2", "Difficulty 10", "Difficulty 9"};
        QCOMPARE(announced, heard);
        QCOMPARE(told, (QStringList{"5", "2", "10", "9", "8"}));
        QCOMPARE(shown(), "8");
        // Closed without a choice: nothing new to say.
        list->showPopup();
        QTest::keyClick(list->view(), Qt::Key_Up);
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(announced, heard);
        QCOMPARE(shown(), "8");
#endif
    }

    // A screen reader reads the open list's highlighted row as the value: once
    // the list closes without a choice, that row is the value again.
    void closed_list_highlights_its_value() {
        TComboBox* list = Form1->ComboBoxDiff;
        list->setCurrentIndex(6);
        list->showPopup();
        QTest::keyClick(list->view(), Qt::Key_Up);
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
        QCOMPARE(list->currentText(), "4");
        const auto selected = [list] { return list->view()->selectionModel()->selectedIndexes(); };
        QTRY_COMPARE(selected().size(), 1);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QEXPECT_FAIL("", "Qt 6.8 keeps the highlight on the row last passed over", Continue);
#endif
        QTRY_COMPARE(selected().first().row(), 6);

        // Opened again, it starts from its value, not from the row passed over.
        list->showPopup();
        QCOMPARE(list->view()->currentIndex().row(), 6);
        QCOMPARE(selected().size(), 1);
        QCOMPARE(selected().first().row(), 6);
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
    }
};

WINDOW_TEST_MAIN(TestAnnounce)
#include "test_announce.moc"
