/*
 * Tests the main and Information windows through the events a user, a window frame or a screen
 * reader would cause. Each test gets a new pair of windows from init and sets seconds_, the clock
 * they read, so that the faces to come are known; FaceBlock computes the same faces separately for
 * comparison. Since the sequence runs on from one Roll to the next, the position in it also tells
 * how many Rolls took place. The last tests use small forms of their own to check exceptions,
 * failed creation and the status of the event loop.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "Accessibility.h"
#include "SpokenText.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit3.h"
#include "seed_search.h"
#include "window_test_main.h"

namespace {

// Reads the captions in slot order through the pool's own label list. Before the first Roll each
// is two spaces; after a Roll, a die left out of it is an empty string.
QStringList Faces() {
    QStringList out;
    for (auto* label : Form1->Pool->DieLabels) out << QString::fromStdString(label->CaptionText());
    return out;
}

// Asks for the sequence from its start and cuts out a part, because the faces depend on all draws
// before them. FaceBlock(1, 10, 10) is what a second Roll of ten dice shows with the clock at 1,
// provided the first Roll also drew ten.
QStringList FaceBlock(std::int64_t seconds, int from, int count) {
    QStringList out;
    const auto faces = FacesOf(seconds, from + count);
    for (int i = from; i < from + count; ++i) out << QString::number(faces[static_cast<std::size_t>(i)]);
    return out;
}

QColor TextColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Records and dismisses the next message box shown while `action` runs.
struct BoxSeen {
    // Stays false if no box came up, which tells that case from a box with empty texts.
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// A modal box keeps action from returning while it runs an event loop of its own. The timer fires
// inside that loop, notes the box and presses OK, which lets action go on. The timer needs events
// to be processed, so an action that might leave a box queued has to process events itself.
BoxSeen WatchForBox(const std::function<void()>& action) {
    BoxSeen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Has to be read before the click below, which closes the box. If several boxes appear,
        // the last one is kept.
        seen = {true, box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    action();
    return seen;
}

// A window with one button whose handler throws what the test asks for.
class ThrowingForm : public TForm {
public:
    ThrowingForm() : button(new TButton(this)) {
        ConnectHandler(button, &QPushButton::clicked, this, &ThrowingForm::Click);
    }
    // Counts before it throws, so calls shows that the handler was reached even though it never
    // returns normally. The message has no full stop on purpose of the test that expects one to be
    // added.
    void Click(TObject*) {
        ++calls;
        if (abort) throw EAbort();
        throw Exception("The dice fell off the table");
    }
    TButton* button;
    bool abort = false;
    int calls = 0;
};

// Throws once the TForm part is complete, so C++ destroys that part again and no pointer to the
// form reaches the caller.
class BrokenForm : public TForm {
public:
    BrokenForm() { throw Exception("no layout"); }
};

}  // namespace

// The main window reads seconds_ through a reference to this object, so a test may still set it
// after init. It has to do so before the first Roll, which takes the seed.
class TestWindows : public QObject {
    Q_OBJECT

    std::int64_t seconds_ = 1;

private slots:
    void init();
    void cleanup();

    void main_window_on_first_show();
    void main_window_layout_data();
    void main_window_layout();
    void creation_and_tab_order();
    void information_window_layout();
    void blackletter_and_sans_substitutes();

    void roll_button_shows_faces_and_colours();
    void successes_caption_click_rolls_once();
    void reroll_button_rerolls_tens();
    void dice_list_counts_only_at_next_roll();
    void keys_press_only_the_focused_button();
    void enter_swaps_the_windows_as_it_is_let_go();

    void accessible_names_and_spoken_faces();
    void spoken_names_data();
    void spoken_names();
    void info_swaps_windows_and_ok_restores();
    void information_window_close_request_acts_as_ok_data();
    void information_window_close_request_acts_as_ok();
    void windows_never_grow_data();
    void windows_never_grow();
    void windows_minimise_and_come_back_data();
    void windows_minimise_and_come_back();

    void handler_exception_shows_box_and_loop_goes_on();
    void abort_shows_nothing();
    void error_text_full_stop_data();
    void error_text_full_stop();
    void failed_form_creation_shows_nothing();
    void run_ends_with_the_loops_status();
};

// Qt Test calls this before each test function and before each data row, so no row sees the dice,
// lists or focus another one left behind. The clock starts at 1, which is why many tests compare
// with FaceBlock(1, ...).
void TestWindows::init() {
    seconds_ = 1;
    Form1 = new TForm1([this] { return seconds_; });
    Form3 = new TForm3;
}

// Runs after a failed check too. The globals are cleared because they would otherwise point at
// deleted windows until the next init.
void TestWindows::cleanup() {
    delete Form3;
    delete Form1;
    Form3 = nullptr;
    Form1 = nullptr;
}

void TestWindows::main_window_on_first_show() {
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(Form1->windowTitle(), "Morvek Dice Pool Generator");
    QCOMPARE(Form1->size(), QSize(473, 297));
    // Equal minimum and maximum sizes are what make the window fixed.
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    QVERIFY(Form1->windowFlags() & Qt::WindowCloseButtonHint);
    // Minimise works where a desktop draws it; maximise is never offered.
    QCOMPARE(Form1->windowType(), Qt::Window);
    QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(Form1->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint)));
    QCOMPARE(Faces(), QStringList(10, "  "));
    QCOMPARE(Form1->LabelSuccess->text(), "0");
    QCOMPARE(Form1->ComboBoxDice->currentText(), "10");
    QCOMPARE(Form1->ComboBoxDiff->currentText(), "4");
    QCOMPARE(QApplication::focusWidget(), Form1->ComboBoxDice);
    QCOMPARE(Form1->Image1->Picture().size(), QSize(480, 300));
    QCOMPARE(Form1->pos(), QPoint(254, 210));
    // The Information window has its place before it is ever shown.
    QCOMPARE(Form3->pos(), QPoint(325, 136));
    QVERIFY(!Form3->isVisible());
    // The 29-pixel face, then the theme sizes a window list draws at 1x, made once the window shows.
    QList<QSize> iconSizes;
    for (int size : {29, 16, 22, 24, 32, 48, 64}) iconSizes << QSize(size, size);
    QTRY_COMPARE(QApplication::windowIcon().availableSizes(), iconSizes);
}

void TestWindows::main_window_layout_data() {
    // A zero means "not checked": width 0 leaves out the size, as for labels, and fontPixels 0
    // leaves out the font, as for the picture.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");  // labels: left and top only, they size to their captions
    QTest::addColumn<int>("fontPixels");
    QTest::newRow("Image1") << "Image1" << QRect(0, 0, 477, 297) << 0;
    QTest::newRow("Label1") << "Label1" << QRect(16, 0, 0, 0) << 30;
    QTest::newRow("Label8") << "Label8" << QRect(344, 0, 0, 0) << 30;
    QTest::newRow("Label9") << "Label9" << QRect(392, 0, 0, 0) << 30;
    QTest::newRow("Label10") << "Label10" << QRect(432, 0, 0, 0) << 30;
    QTest::newRow("Label11") << "Label11" << QRect(16, 160, 0, 0) << 23;
    QTest::newRow("Label12") << "Label12" << QRect(16, 64, 0, 0) << 27;
    QTest::newRow("LabelSuccess") << "LabelSuccess" << QRect(152, 56, 0, 0) << 33;
    QTest::newRow("Label14") << "Label14" << QRect(16, 112, 0, 0) << 23;
    QTest::newRow("ButtonRoll") << "ButtonRoll" << QRect(352, 120, 113, 25) << 17;
    QTest::newRow("ButtonReRoll") << "ButtonReRoll" << QRect(352, 168, 113, 25) << 17;
    QTest::newRow("Button1") << "Button1" << QRect(368, 256, 81, 25) << 17;
    QTest::newRow("Button2") << "Button2" << QRect(24, 256, 75, 25) << 17;
    QTest::newRow("ComboBoxDice") << "ComboBoxDice" << QRect(144, 112, 49, 29) << 17;
    QTest::newRow("ComboBoxDiff") << "ComboBoxDiff" << QRect(144, 160, 49, 29) << 17;
}

void TestWindows::main_window_layout() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(int, fontPixels);
    Form1->Show();
    auto* w = Form1->findChild<QWidget*>(name);
    // findChild returns null when no child has that name, and the checks below use the pointer.
    QVERIFY(w);
    QCOMPARE(w->pos(), rect.topLeft());
    if (rect.width() > 0) QCOMPARE(w->size(), rect.size());
    if (fontPixels > 0) QCOMPARE(w->font().pixelSize(), fontPixels);
    if (auto* label = qobject_cast<TLabel*>(w)) {
        const QFontMetrics m(label->font());
        // An empty caption is measured as one space, so an empty label still keeps a width. A
        // blank die with two spaces is not empty and is measured as it is.
        const QString shown = label->text().isEmpty() ? " " : label->text();
        // As wide as its caption (plus any overhanging ink), as high as the font.
        QCOMPARE(label->contentsRect().width(), m.horizontalAdvance(shown));
        QCOMPARE(label->height(), m.height());
        QCOMPARE(TextColour(label), QColor(Qt::white));
        // The background must stay unfilled so that the picture behind the label shows through.
        QVERIFY(!label->autoFillBackground());
    }
}

void TestWindows::creation_and_tab_order() {
    QStringList created;
    // Qt keeps children in the order they were added and draws later ones on top. Image1 has to
    // come first, or it would cover the labels and buttons.
    for (QObject* child : Form1->children())
        if (child->isWidgetType()) created << child->objectName();
    QCOMPARE(created,
             (QStringList{"Image1",  "Label1",       "Label2",      "Label3",     "Label4",       "Label5",
                          "Label6",  "Label7",       "Label8",      "Label10",    "Label9",       "Label11",
                          "Label12", "LabelSuccess", "Label14",     "ButtonRoll", "ButtonReRoll", "Button1",
                          "Button2", "ComboBoxDice", "ComboBoxDiff"}));

    QStringList tabs;
    QWidget* w = Form1->ComboBoxDice;
    // Follows the focus chain from the dice list and passes over widgets that Tab does not stop
    // at, such as the labels. The lists come first here although they were created last, so the
    // tab order cannot come from creation alone.
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        tabs << w->objectName();
    }
    QCOMPARE(tabs, (QStringList{"ComboBoxDice", "ComboBoxDiff", "ButtonRoll", "ButtonReRoll", "Button1",
                                "Button2"}));

    QStringList items;
    // The items run downwards, so index i of the dice list is 10 - i. Other tests rely on it:
    // eight presses of Down from the top give 10 - 8 = 2 dice.
    for (int i = 0; i < Form1->ComboBoxDice->count(); ++i) items << Form1->ComboBoxDice->itemText(i);
    QCOMPARE(items, (QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    QCOMPARE(Form1->ComboBoxDiff->count(), 9);
    QCOMPARE(Form1->ComboBoxDiff->itemText(8), "2");
    QVERIFY(!Form1->ComboBoxDice->isEditable());
    QCOMPARE(Form1->ComboBoxDice->maxVisibleItems(), 8);
    // A default or auto-default button would be pressed by Enter while the focus is elsewhere in
    // the window.
    for (auto* b : Form1->findChildren<QPushButton*>()) QVERIFY(!b->autoDefault() && !b->isDefault());
}

void TestWindows::information_window_layout() {
    // The window is not shown first: title, size, flags and positions must already be right when
    // the constructor ends.
    QCOMPARE(Form3->windowTitle(), "Information");
    QCOMPARE(Form3->size(), QSize(322, 448));
    QCOMPARE(Form3->windowType(), Qt::Window);
    QVERIFY(Form3->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(Form3->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                                      Qt::WindowFullscreenButtonHint)));
    QCOMPARE(Form3->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(Form3->Image1->size(), QSize(320, 240));
    const QList<std::tuple<TLabel*, QPoint, QString, QColor, bool>> labels{
        {Form3->Label1, {48, 256}, "Morvek Dice Pool Generator", Qt::red, false},
        {Form3->Label2, {32, 296}, "Analysis, Development and Testing", Qt::blue, true},
        {Form3->Label3, {80, 320}, "By Ostrelin (Right)", Qt::white, false},
        {Form3->Label4, {96, 352}, "Design Consultant", Qt::blue, true},
        {Form3->Label5, {104, 376}, "Varquist (Left)", Qt::white, false},
    };
    for (const auto& [label, pos, text, colour, bold] : labels) {
        QCOMPARE(label->pos(), pos);
        QCOMPARE(label->text(), text);
        QCOMPARE(TextColour(label), colour);
        QCOMPARE(label->font().bold(), bold);
    }
    QCOMPARE(Form3->Button1->geometry(), QRect(120, 416, 75, 25));
    QCOMPARE(Form3->Button1->text(), "OK");
}

void TestWindows::blackletter_and_sans_substitutes() {
    // fontInfo tells which font was really found, whereas font would just repeat the one asked
    // for. A font that failed to load therefore shows up here.
    QCOMPARE(Form1->Label12->fontInfo().family(), "Blankenburg_UNZ1A");
    QCOMPARE(Form1->ButtonRoll->fontInfo().family(), "Blankenburg_UNZ1A");
    QCOMPARE(Form3->Label1->fontInfo().family(), "Blankenburg_UNZ1A");
    QCOMPARE(Form3->Label3->fontInfo().family(), "Liberation Sans");
}

void TestWindows::roll_button_shows_faces_and_colours() {
    // Searches for a clock value whose first Roll opens with a ten, a one and a plain face, so the
    // first three labels must show the three colours.
    seconds_ =
        FirstSecondsWhere(10, [](const std::vector<int>& f) { return f[0] == 0 && f[1] == 1 && f[2] == 5; });
    Form1->Show();
    QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
    const QStringList first = FaceBlock(seconds_, 0, 10);
    QCOMPARE(Faces(), first);
    QCOMPARE(TextColour(Form1->Label1), QColor(Qt::blue));
    QCOMPARE(TextColour(Form1->Label2), QColor(Qt::red));
    QCOMPARE(TextColour(Form1->Label3), QColor(Qt::white));
    QCOMPARE(Form1->LabelSuccess->text(),
             QString::number(Form1->Pool->SuccessCount - Form1->Pool->OnesCount));
    QCOMPARE(Form1->LabelSuccess->pos(), QPoint(152, 56));

    const std::int64_t firstSecond = seconds_;
    seconds_ = 0;  // the clock seeds only once: the next Roll continues the sequence
    QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
    // Faces 11 to 20 of the first sequence. If this Roll took the seed again, the faces would
    // start afresh from clock 0.
    QCOMPARE(Faces(), FaceBlock(firstSecond, 10, 10));
}

void TestWindows::successes_caption_click_rolls_once() {
    Form1->Show();
    const QPoint inside(5, 5);
    QTest::mousePress(Form1->Label12, Qt::LeftButton, {}, inside);
    // Letting go outside the caption must cancel the click, so the dice stay blank.
    QTest::mouseRelease(Form1->Label12, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(Faces(), QStringList(10, "  "));

    // A double-click arrives as press, release, double-click, release.
    QTest::mouseClick(Form1->Label12, Qt::LeftButton, {}, inside);
    QTest::mouseDClick(Form1->Label12, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(Form1->Label12, Qt::LeftButton, {}, inside);
    // The double-click as a whole gives one Roll; a second would already show faces 11 to 20 here.
    QCOMPARE(Faces(), FaceBlock(1, 0, 10));

    QTest::mouseClick(Form1->Label12, Qt::LeftButton, {}, inside);
    QCOMPARE(Faces(), FaceBlock(1, 10, 10));  // exactly one Roll came before
}

void TestWindows::reroll_button_rerolls_tens() {
    // The third face, 7, is the one the rerolled ten must get, because two dice use up 0 and 3.
    seconds_ = SecondsOpeningWith({0, 3, 7});
    Form1->ComboBoxDice->setFocus();
    for (int i = 0; i < 8; ++i) QTest::keyClick(Form1->ComboBoxDice, Qt::Key_Down);
    QCOMPARE(Form1->Pool->DiceCount, 2);
    QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
    QCOMPARE(Faces().mid(0, 2), (QStringList{"0", "3"}));
    QTest::mouseClick(Form1->ButtonReRoll, Qt::LeftButton);
    QCOMPARE(Faces().mid(0, 2), (QStringList{"7", "3"}));
    // At the default difficulty of 4 the ten counted 1 and the 3 nothing. The ten keeps its
    // success when it is rerolled, and the 7 adds another, which makes 2.
    QCOMPARE(Form1->LabelSuccess->text(), "2");
}

void TestWindows::dice_list_counts_only_at_next_roll() {
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
    const QStringList rolled = Faces();

    Form1->ComboBoxDice->setFocus();
    QTest::keyClick(Form1->ComboBoxDice, Qt::Key_Down);
    QCOMPARE(Form1->ComboBoxDice->currentText(), "9");
    QCOMPARE(Form1->Pool->DiceCount, 9);
    QCOMPARE(Faces(), rolled);

    // The list now shows "5" while the pool still holds 9, since selecting from code does not tell
    // the pool.
    Form1->ComboBoxDice->SelectItem(5);  // from code: no change event
    QCOMPARE(Form1->Pool->DiceCount, 9);

    // A choice by mouse from the open list: rows of 21 pixels, eight at a time.
    TComboBox* list = Form1->ComboBoxDice;
    list->showPopup();
    QAbstractItemView* view = list->view();
    // The popup may take a moment to appear, and its rows have no usable position before that.
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->sizeHintForRow(0), 21);
    // Nine rows would need 9 * 21 = 189 pixels, so a lower viewport shows that no more than eight
    // fit.
    QVERIFY(view->viewport()->height() < 9 * 21);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(list->model()->index(3, 0)).center());
    // Row 3 of the list is 10 - 3 = 7. A choice by mouse does reach the pool, unlike SelectItem.
    QTRY_COMPARE(Form1->Pool->DiceCount, 7);
    list->SelectItem(1);  // back to "9" for the Roll below, again without an event
    QCOMPARE(Form1->Pool->DiceCount, 7);
    // Called by hand because the selection above raised no event; the pool would otherwise roll 7
    // dice.
    Form1->Pool->DiceCountChanged();

    QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
    // The first Roll drew ten faces, so the nine dice take the sequence from position 10, and the
    // tenth die is emptied.
    QCOMPARE(Faces().mid(0, 9), FaceBlock(1, 10, 9));
    QCOMPARE(Faces().last(), "");
}

// The keypad's Enter as X11 delivers it: Key_Enter with the keypad modifier,
// the KP_Enter keysym and a carriage return.
void KeypadEnter(QWidget* target) {
    // The event is built by hand since QTest::keyClick takes no native keycode or keysym. Both
    // press and release are sent, because some buttons act at the press and others at the release.
    constexpr quint32 kKeycode = 104, kKeysym = 0xff8d;
    for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_Enter, Qt::KeypadModifier, kKeycode, kKeysym, 0, QStringLiteral("\r"));
        QApplication::sendEvent(target, &event);
    }
}

void TestWindows::keys_press_only_the_focused_button() {
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), Form1->ComboBoxDice);
    // None of these keys may roll, quit or open Information while a list has the focus.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(Form1->ComboBoxDice, key);
    QTest::keyClick(Form1->ComboBoxDiff, Qt::Key_Return);
    KeypadEnter(Form1->ComboBoxDice);
    KeypadEnter(Form1->ComboBoxDiff);
    QCOMPARE(Faces(), QStringList(10, "  "));
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form3->isVisible());

    Form1->ButtonRoll->setFocus();
    QTest::keyClick(Form1->ButtonRoll, Qt::Key_Return);
    // Return, Space and the keypad's Enter each move the sequence on by exactly ten faces. A key
    // that clicked twice would skip a block and fail here.
    QCOMPARE(Faces(), FaceBlock(1, 0, 10));
    QTest::keyClick(Form1->ButtonRoll, Qt::Key_Space);
    QCOMPARE(Faces(), FaceBlock(1, 10, 10));
    KeypadEnter(Form1->ButtonRoll);
    QCOMPARE(Faces(), FaceBlock(1, 20, 10));
    // A modifier other than the keypad's still keeps Enter from the button.
    QTest::keyClick(Form1->ButtonRoll, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(Faces(), FaceBlock(1, 20, 10));

    // The keypad's Enter leaves the Information window, as Enter does.
    Form1->Button2->setFocus();
    KeypadEnter(Form1->Button2);
    QVERIFY(Form3->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    // Goes to whatever has the focus, so it also depends on the OK button having received it when
    // the window became active.
    KeypadEnter(QApplication::focusWidget());
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form3->isVisible());
}

// Sends one half of a key stroke straight to the target, whichever widget has the focus. With
// autoRepeat set, the event is one that a held key produces.
void SendKey(QWidget* target, QEvent::Type type, bool autoRepeat = false) {
    QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
    QApplication::sendEvent(target, &event);
}

// Info and OK, which swap the windows, act when Enter is let go, as Space
// does; Roll still acts at the press.
void TestWindows::enter_swaps_the_windows_as_it_is_let_go() {
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    SendKey(Form1->ButtonRoll, QEvent::KeyPress);
    QCOMPARE(Faces(), FaceBlock(1, 0, 10));
    SendKey(Form1->ButtonRoll, QEvent::KeyRelease);
    // Roll acted at the press, so the release must not roll again.
    QCOMPARE(Faces(), FaceBlock(1, 0, 10));

    Form1->Button2->setFocus();
    SendKey(Form1->Button2, QEvent::KeyPress);
    SendKey(Form1->Button2, QEvent::KeyPress, true);  // held: the key repeats
    SendKey(Form1->Button2, QEvent::KeyRelease, true);
    // The repeated release must neither click nor raise the button: it stays down until the real
    // release, and the windows have not swapped yet.
    QVERIFY(Form1->Button2->isDown());
    QVERIFY(Form1->isVisible() && !Form3->isVisible());
    SendKey(Form1->Button2, QEvent::KeyRelease);
    QVERIFY(!Form1->isVisible() && Form3->isVisible());
    QVERIFY(!Form1->Button2->isDown());

    QVERIFY(QTest::qWaitForWindowActive(Form3));
    SendKey(Form3->Button1, QEvent::KeyPress);
    QVERIFY(Form3->isVisible());
    SendKey(Form3->Button1, QEvent::KeyRelease);
    QVERIFY(Form1->isVisible() && !Form3->isVisible());

    // The focus moved on while the key was held: letting it go clicks nothing.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Button2->setFocus();
    SendKey(Form1->Button2, QEvent::KeyPress);
    Form1->ButtonRoll->setFocus();
    // Sent to the button that saw the press, although the focus is now on Roll. Neither of them
    // may act, so the windows and the faces stay as they were.
    SendKey(Form1->Button2, QEvent::KeyRelease);
    QVERIFY(Form1->isVisible() && !Form3->isVisible());
    QCOMPARE(Faces(), FaceBlock(1, 0, 10));
}

void TestWindows::accessible_names_and_spoken_faces() {
    auto text = [](QWidget* w, QAccessible::Text t) {
        return QAccessible::queryAccessibleInterface(w)->text(t);
    };
    // On Linux a list is named by the caption that labels it; its own name is its value.
    auto labelledBy = [](QWidget* w) {
        // Each relation pairs the labelling object with the kind of relation, so first.first is
        // the caption's interface. An empty name means the list has no caption tied to it.
        const auto relations = QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label);
        return relations.isEmpty() ? QString() : relations.first().first->text(QAccessible::Name);
    };
    QCOMPARE(labelledBy(Form1->ComboBoxDice), "Dice");
    QCOMPARE(labelledBy(Form1->ComboBoxDiff), "Difficulty");
    const QList<std::pair<QWidget*, QString>> named{
        {Form1->ButtonRoll, "Roll"},
        {Form1->ButtonReRoll, "ReRoll Tens"},
        {Form1->Button1, "Quit"},
        {Form1->Button2, "Info"},
        {Form1->Label12, "Successes"},
        {Form1->Label14, "Dice"},
        {Form1->Label11, "Difficulty"},
        {Form3->Button1, "OK"},
        {Form3->Label3, "By Ostrelin (Right)"},
    };
    for (const auto& [widget, name] : named) QCOMPARE(text(widget, QAccessible::Name), name);
    QCOMPARE(text(Form1->ComboBoxDice, QAccessible::Value), "10");
    QCOMPARE(text(Form1->Label4, QAccessible::Name), "Die 4: blank");
    QCOMPARE(text(Form1->LabelSuccess, QAccessible::Name), "No successes");

    // With no screen reader listening, an announcement adds nothing to the window.
    const auto children = Form1->children().size();
    Announce(Form1, "Unheard");
    QCOMPARE(Form1->children().size(), children);

    // Windows and pictures are what they are, not plain panes. A window is
    // read as a screen reader meets it, shown: Qt 6.11 names a hidden one nothing.
    Form1->Show();
    Form3->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1) && QTest::qWaitForWindowExposed(Form3));
    const QList<std::tuple<QWidget*, QAccessible::Role, QString>> roles{
        {Form1, QAccessible::Window, "Morvek Dice Pool Generator"},
        {Form3, QAccessible::Dialog, "Information"},
        {Form1->Image1, QAccessible::Graphic, "A crystal ball on a pedestal of skulls in a stone vault"},
        {Form3->Image1, QAccessible::Graphic, "Portrait of the two people credited below"},
    };
    for (const auto& [widget, role, name] : roles) {
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->role(), role);
        QCOMPARE(text(widget, QAccessible::Name), name);
    }
    // Both windows were shown together only to be read; the rest of the test needs just the main
    // one.
    Form3->Hide();

    // Still takes effect here because nothing has been rolled yet. Seven presses of Down then
    // leave 10 - 7 = 3 dice.
    seconds_ = SecondsOpeningWith({0, 1, 5});
    for (int i = 0; i < 7; ++i) QTest::keyClick(Form1->ComboBoxDice, Qt::Key_Down);
    QCOMPARE(text(Form1->ComboBoxDice, QAccessible::Value), "3");

    QAccessibleInterface* roll = QAccessible::queryAccessibleInterface(Form1->ButtonRoll);
    roll->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A press through the accessibility interface may act a little later than the call, so the
    // faces are waited for.
    QTRY_COMPARE(Faces().mid(0, 3), (QStringList{"0", "1", "5"}));

    // Each face says its slot and, in words, what its colour shows; the tally what it counts.
    const QList<std::pair<QWidget*, QString>> spoken{
        {Form1->Label1, "Die 1: ten"},   {Form1->Label2, "Die 2: one"},      {Form1->Label3, "Die 3: 5"},
        {Form1->Label4, "Die 4: blank"}, {Form1->LabelSuccess, "1 success"},
    };
    // With difficulty 4, the faces 0 and 5 succeed and the 1 takes one away, so the tally is 1 and
    // is read as "1 success", in the singular.
    for (const auto& [label, name] : spoken) QCOMPARE(text(label, QAccessible::Name), name);
    QCOMPARE(Form1->Label1->text(), "0");  // what is drawn stays as it was
}

void TestWindows::spoken_names_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    // The same caption is read differently by place: "0" is a ten on a die but no successes in the
    // tally, and "1" likewise differs.
    QTest::newRow("ten") << "0"
                         << "Die 7: ten";
    QTest::newRow("one") << "1"
                         << "Die 7: one";
    QTest::newRow("plain") << "8"
                           << "Die 7: 8";
    QTest::newRow("blank") << "  "
                           << "Die 7: blank";
    QTest::newRow("no successes") << "0"
                                  << "No successes";
    QTest::newRow("one success") << "1"
                                 << "1 success";
    QTest::newRow("successes") << "10"
                               << "10 successes";
    QTest::newRow("botch") << "Botch!"
                           << "Botch!";
}

// The rows up to "blank" are faces in slot 7, the rest tallies.
void TestWindows::spoken_names() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    // The expected name picks the function under test, so a new face row must have a name that
    // starts with "Die ".
    const bool face = name.startsWith("Die ");
    QCOMPARE(face ? spoken::FaceName(7, caption) : spoken::TallyName(caption), name);
}

void TestWindows::info_swaps_windows_and_ok_restores() {
    seconds_ = SecondsOpeningWith({0, 1, 1});
    Form1->Show();
    // Not the default, so the check at the end shows that the choice survives the trip to
    // Information.
    Form1->ComboBoxDiff->setCurrentIndex(2);  // "8"
    QTest::mouseClick(Form1->ButtonRoll, Qt::LeftButton);
    const QStringList faces = Faces();
    const QString tally = Form1->LabelSuccess->text();
    const QColor firstColour = TextColour(Form1->Label1);

    bool bothVisible = false;
    // Watches for the moment when both windows are visible. That could pass within a single click,
    // and checking after the click would miss it.
    struct ShowWatch : QObject {
        bool* flag;
        explicit ShowWatch(bool* f) : flag(f) {}
        bool eventFilter(QObject* shown, QEvent* e) override {
            // When one window is being shown, the other must already be hidden. The cast gives
            // both branches the common type TForm*.
            if (e->type() == QEvent::Show &&
                (shown == Form3 ? Form1 : static_cast<TForm*>(Form3))->isVisible())
                *flag = true;
            // Lets the event go on to the window; returning true would swallow it.
            return false;
        }
    } watch(&bothVisible);
    Form3->installEventFilter(&watch);
    Form1->installEventFilter(&watch);

    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form3->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QCOMPARE(QApplication::focusWidget(), Form3->Button1);

    QTest::keyClick(Form3->Button1, Qt::Key_Return);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form3->isVisible());
    QVERIFY(!bothVisible);
    QCOMPARE(Faces(), faces);
    QCOMPARE(Form1->LabelSuccess->text(), tally);
    QCOMPARE(TextColour(Form1->Label1), firstColour);
    QCOMPARE(Form1->ComboBoxDiff->currentText(), "8");
    QCOMPARE(Form1->ComboBoxDice->currentText(), "10");

    // It can be opened again any number of times.
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    QVERIFY(Form1->isVisible() && !Form3->isVisible());
}

void TestWindows::information_window_close_request_acts_as_ok_data() {
    QTest::addColumn<bool>("fromFrame");
    QTest::newRow("from code") << false;
    QTest::newRow("from a frame's close button") << true;
}

// Some frames draw close on Information whatever it asks (openbox, Qt's own
// Wayland decorations): closing it must bring the main window back.
void TestWindows::information_window_close_request_acts_as_ok() {
    // One path closes the widget from code, the other sends the close event to the native window
    // behind it, where a frame's request arrives. Both must end with the main window visible.
    QFETCH(bool, fromFrame);
    Form1->Show();
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QVERIFY(Form3->isVisible());
    if (fromFrame) {
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        QCloseEvent closing;  // what the platform sends its window when the frame asks
        QCoreApplication::sendEvent(Form3->windowHandle(), &closing);
    } else {
        Form3->close();
    }
    // The return may need a turn of the event loop, so it is waited for.
    QTRY_VERIFY(Form1->isVisible());
    QVERIFY(!Form3->isVisible());
    QVERIFY(Form3->windowHandle());  // hidden, not destroyed: Info opens it again
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QVERIFY(Form3->isVisible() && !Form1->isVisible());
}

void TestWindows::windows_never_grow_data() {
    QTest::addColumn<bool>("information");
    QTest::addColumn<Qt::WindowState>("asked");
    QTest::newRow("main, maximised") << false << Qt::WindowMaximized;
    QTest::newRow("main, fullscreen") << false << Qt::WindowFullScreen;
    QTest::newRow("information, maximised") << true << Qt::WindowMaximized;
    QTest::newRow("information, fullscreen") << true << Qt::WindowFullScreen;
}

// What a title double-click or the desktop's shortcut asks of the window:
// the offscreen platform, like a compositor, would make it screen-sized.
void TestWindows::windows_never_grow() {
    QFETCH(bool, information);
    QFETCH(Qt::WindowState, asked);
    // The casts are needed because the two forms' pointer types have no common type of their own
    // in a conditional expression.
    TForm* form = information ? static_cast<TForm*>(Form3) : static_cast<TForm*>(Form1);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QRect before = form->geometry();
    // Asks the native window directly and not the widget, since a request from the desktop does
    // not go through QWidget either.
    form->windowHandle()->setWindowState(asked);
    // The larger state may hold for a moment before it is undone, so this waits for the end
    // result. The lines below then check that widget and native window agree on state and size.
    QTRY_COMPARE(form->windowHandle()->windowState(), Qt::WindowNoState);
    QCOMPARE(form->windowState(), Qt::WindowNoState);
    QCOMPARE(form->geometry(), before);
    QCOMPARE(form->windowHandle()->geometry().size(), before.size());
}

void TestWindows::windows_minimise_and_come_back_data() {
    QTest::addColumn<bool>("information");
    QTest::newRow("main") << false;
    QTest::newRow("information") << true;
}

// What a frame's minimise button asks: the window stays minimised, the other
// stays hidden, and it comes back as it was.
void TestWindows::windows_minimise_and_come_back() {
    QFETCH(bool, information);
    Form1->Show();
    if (information) QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    TForm* form = information ? static_cast<TForm*>(Form3) : static_cast<TForm*>(Form1);
    TForm* other = information ? static_cast<TForm*>(Form1) : static_cast<TForm*>(Form3);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QRect before = form->geometry();
    form->windowHandle()->setWindowState(Qt::WindowMinimized);
    QTRY_COMPARE(form->windowState(), Qt::WindowMinimized);
    // A reply that undid the minimising, as happens to the larger states, would run here and fail
    // the next check.
    QCoreApplication::processEvents();  // anything a handler would queue in reply
    QCOMPARE(form->windowHandle()->windowState(), Qt::WindowMinimized);
    // Qt counts a minimised window as visible, so this tells it apart from a hidden one.
    QVERIFY(form->isVisible() && !other->isVisible());

    form->windowHandle()->setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(form->windowState(), Qt::WindowNoState);
    QCOMPARE(form->geometry(), before);
    QVERIFY(form->isVisible() && !other->isVisible());
}

void TestWindows::handler_exception_shows_box_and_loop_goes_on() {
    ThrowingForm form;
    form.show();
    const BoxSeen seen = WatchForBox([&] { QTest::mouseClick(form.button, Qt::LeftButton); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, Application->Title);
    // The full stop is not in the thrown message; it is added for display.
    QCOMPARE(seen.text, "The dice fell off the table.");
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);

    // The next event is handled as usual.
    const BoxSeen again = WatchForBox([&] { QTest::mouseClick(form.button, Qt::LeftButton); });
    QVERIFY(again.shown);
    QCOMPARE(form.calls, 2);
    // The exception left the click half way, and a mouse still grabbed would keep later clicks
    // from other widgets.
    QVERIFY(QWidget::mouseGrabber() == nullptr);
}

void TestWindows::abort_shows_nothing() {
    ThrowingForm form;
    form.abort = true;
    form.show();
    const BoxSeen seen = WatchForBox([&] {
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCoreApplication::processEvents();  // anything the handler left queued
    });
    QVERIFY(!seen.shown);
    // Shows that the click did reach the handler; without it, a click that never arrived would
    // also pass as "no box".
    QCOMPARE(form.calls, 1);
}

void TestWindows::error_text_full_stop_data() {
    // The rows fit a rule on the last character's code: above the full stop, 46, one is added,
    // otherwise not. Slash is 47 and gets one; space, "!" and ")" are 32, 33 and 41 and do not. An
    // empty message stays empty.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Bad roll"
                            << "Bad roll.";
    QTest::newRow("digit") << "Error 42"
                           << "Error 42.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Botch!"
                                 << "Botch!";
    QTest::newRow("bracket") << "(oops)"
                             << "(oops)";
    QTest::newRow("blank") << "trailing "
                           << "trailing ";
    QTest::newRow("slash sorts after") << "a/b/"
                                       << "a/b/.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestWindows::error_text_full_stop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorText(message.toStdString()), shown);
}

void TestWindows::failed_form_creation_shows_nothing() {
    BrokenForm* broken = nullptr;
    const auto before = QApplication::topLevelWidgets().size();
    // The exception must reach the caller, and the pointer must be left null, not aimed at a form
    // that was never finished.
    QVERIFY_THROWS_EXCEPTION(Exception, Application->CreateForm(&broken));
    QCOMPARE(broken, nullptr);
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
    // init makes its windows with new, so they do not count as the main form. This check needs
    // that no form was made through CreateForm before it.
    QCOMPARE(Application->MainForm(), nullptr);
}

void TestWindows::run_ends_with_the_loops_status() {
    TForm* main = nullptr;
    Application->CreateForm(&main);
    // The first form created this way becomes the main form, whose closing ends the loop below.
    QCOMPARE(Application->MainForm(), main);
    // A loop that never ends fails the comparisons below rather than the whole suite.
    QTimer stuck;
    QObject::connect(&stuck, &QTimer::timeout, [] { QApplication::exit(-1); });
    // One minute for both Runs together; the status -1 then differs from the 0 and 1 expected.
    stuck.start(60000);

    // Fires once Run has started its loop, so the visible window shows that Run itself put it on
    // the screen. Nothing in this test shows it.
    QTimer::singleShot(0, [&] {
        QVERIFY(main->isVisible());
        main->close();
    });
    QCOMPARE(Application->Run(), 0);
    QVERIFY(!main->isVisible());

    // Qt 6.11 ends the loop with a status of its own when the display goes.
    QTimer::singleShot(0, [] { QApplication::exit(1); });
    QCOMPARE(Application->Run(), 1);
}

WINDOW_TEST_MAIN(TestWindows)

#include "test_windows.moc"
