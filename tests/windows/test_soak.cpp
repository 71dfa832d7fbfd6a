/*
 * Plays 100,000 pseudo-random steps on the two windows and predicts what each must show. A step
 * takes a snapshot with Read, acts, and compares a new snapshot with what follows from the old one
 * and from successes_ and ones_. Roll sets these counts afresh and ReRoll adds to them, so a
 * prediction can depend on the steps since the last Roll. Resident memory is sampled along the way
 * to catch steady growth.
 */
#include <unistd.h>

#include <QTest>
#include <random>

#include "TApplication.h"
#include "Unit1.h"
#include "Unit3.h"
#include "number_text.h"
#include "window_test_main.h"

namespace {

// The second field of statm is the resident size in pages, so 5,000 pages of 4,096 bytes give
// 20,480,000. Returns 0 if the file cannot be opened or read.
long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasureMemory = false;  // the sanitizer's quarantine holds freed memory on purpose
#else
constexpr bool kMeasureMemory = true;
#endif

// Gives -1 for a blank or empty die, which keeps it apart from face 0, the ten.
int Face(const QString& text) { return text.size() == 1 && text[0].isDigit() ? text[0].digitValue() : -1; }

QColor FaceColour(int face) {
    return face == 0 ? QColor(Qt::blue) : face == 1 ? QColor(Qt::red) : QColor(Qt::white);
}

}  // namespace

// Drives the real main window through a long random mix of actions and checks
// after each one that what it shows obeys the rules, using a score kept here.
class TestSoak : public QObject {
    Q_OBJECT

    struct Shown {
        QStringList faces;
        QString tally;
        QColor tallyColour;
    };

    Shown Read() const {
        Shown s;
        for (auto* l : labels_) s.faces << l->text();
        s.tally = Form1->LabelSuccess->text();
        s.tallyColour = Form1->LabelSuccess->palette().color(QPalette::WindowText);
        return s;
    }

    int Difficulty() const { return Form1->ComboBoxDiff->currentText().toInt(); }
    int DiceCount() const { return Form1->ComboBoxDice->currentText().toInt(); }
    // The ten is shown as 0 and would fail the comparison, so it is tested separately. At
    // difficulty 4 the faces 4 to 9 and 0 succeed.
    bool Succeeds(int face) const { return face >= Difficulty() || face == 0; }

    QList<TLabel*> labels_;
    int successes_ = 0, ones_ = 0;

private slots:
    void mixed_actions_keep_the_rules();
};

void TestSoak::mixed_actions_keep_the_rules() {
    TForm1 form([] { return std::int64_t{1798000000}; });
    TForm3 info;
    Form1 = &form;
    Form3 = &info;
    labels_ = {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5,
               form.Label6, form.Label7, form.Label8, form.Label9, form.Label10};
    form.Show();

    // A fixed seed and plain remainders, with no library distribution, give the same actions on
    // each run, so a failing step can be repeated.
    std::mt19937 random(20261222);
    const Qt::Key listKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
    constexpr int kActions = 100'000;
    constexpr long kMemoryBound = 8L << 20;
    long baseline = 0;

    for (int step = 0; step < kActions; ++step) {
        const Shown before = Read();
        const int kind = static_cast<int>(random() % 100);

        // Out of 100 draws, 35 roll, 25 reroll, 20 move the dice list, 19 the difficulty list and
        // 1 visits the other window.
        if (kind < 35) {
            QTest::mouseClick(form.ButtonRoll, Qt::LeftButton);
            const Shown after = Read();
            successes_ = ones_ = 0;
            for (int i = 0; i < 10; ++i) {
                const int face = Face(after.faces[i]);
                if (i >= DiceCount()) {
                    QCOMPARE(after.faces[i], "");
                    continue;
                }
                QVERIFY2(face >= 0, "a rolled die shows no face");
                successes_ += Succeeds(face);
                ones_ += face == 1;
            }
            const bool botch = successes_ == 0 && ones_ > 0;
            // Ones cancel successes but never below zero once there is a success: 2 successes and
            // 3 ones give 0, 5 and 2 give 3.
            const int tally = successes_ > 0 && successes_ < ones_ ? 0 : successes_ - ones_;
            QCOMPARE(after.tally, botch ? QString("Botch!") : QString::number(tally));
            QCOMPARE(after.tallyColour, botch ? QColor(Qt::red) : QColor(Qt::white));
        } else if (kind < 60) {
            QTest::mouseClick(form.ButtonReRoll, Qt::LeftButton);
            const Shown after = Read();
            // Starts from the number shown, since a tally held at 0 has lost its deficit: after 2
            // successes and 3 ones, a ten rerolled to 7 shows 1, though the counts are then 3 and
            // 3. A botch has no tens, so its text stays.
            int tally = dice::ParseLeadingInt(before.tally.toStdString());
            bool changed = false;
            for (int i = 0; i < 10; ++i) {
                if (before.faces[i] != "0") {
                    QCOMPARE(after.faces[i], before.faces[i]);
                    continue;
                }
                changed = true;
                const int face = Face(after.faces[i]);
                QVERIFY(face >= 0);
                if (Succeeds(face)) ++successes_, ++tally;
                if (face == 1) ++ones_, --tally;
            }
            if (successes_ > 0 && successes_ < ones_) tally = 0;
            QCOMPARE(after.tally, changed ? QString::number(tally) : before.tally);
            QCOMPARE(after.tallyColour, before.tallyColour);
        } else if (kind < 99) {
            TComboBox* list = kind < 80 ? form.ComboBoxDice : form.ComboBoxDiff;
            list->setFocus();
            QTest::keyClick(list, listKeys[random() % 4]);
            QCOMPARE(form.Pool->DiceCount, DiceCount());
            QCOMPARE(Read().faces, before.faces);
        } else {
            QTest::mouseClick(form.Button2, Qt::LeftButton);
            QVERIFY(!form.isVisible() && info.isVisible());
            QTest::mouseClick(info.Button1, Qt::LeftButton);
            QVERIFY(form.isVisible() && !info.isVisible());
            QCOMPARE(Read().faces, before.faces);
            QCOMPARE(Read().tally, before.tally);
        }

        for (int i = 0; i < 10; ++i) {
            const int face = Face(labels_[i]->text());
            if (face >= 0) QCOMPARE(labels_[i]->palette().color(QPalette::WindowText), FaceColour(face));
        }

        // Waits 2,000 steps so that what is allocated once on first use counts towards the
        // baseline.
        if (kMeasureMemory && step == 2'000) baseline = ResidentBytes();
        if (kMeasureMemory && step > 2'000 && step % 10'000 == 0) {
            const long grown = ResidentBytes() - baseline;
            QVERIFY2(grown < kMemoryBound,
                     qPrintable(QString("resident memory grew by %1 bytes").arg(grown)));
        }
    }
    Form1 = nullptr;
    Form3 = nullptr;
}

WINDOW_TEST_MAIN(TestSoak)

#include "test_soak.moc"
