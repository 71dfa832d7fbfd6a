/*
 * Plays whole rolls on a dice pool with in-memory controls and compares captions, colours and
 * counts with worked results. The faces are not injected: a test picks a clock second whose
 * generator sequence opens with the faces it wants, then lets the pool draw them. The second is
 * set after the pool is built, so the pool must not read its clock before the first roll. Later
 * draws continue the same sequence, which is how one list of faces can feed a Roll and the draws
 * after it.
 */
#include <QTest>
#include <memory>

#include "memory_controls.h"
#include "seed_search.h"

namespace {

std::vector<int> ToVector(const QList<int>& list) { return {list.begin(), list.end()}; }

QString FaceText(int face) { return QString::number(face); }

// Face 0 is a ten: it is drawn as the digit 0 but scores as the highest face.
TColor ColourOf(int face) { return face == 0 ? clBlue : face == 1 ? clRed : clWhite; }

QStringList Captions(const std::vector<std::string>& history) {
    QStringList out;
    for (const auto& h : history) out << QString::fromStdString(h);
    return out;
}

// A pool whose clock is set so that its first faces are the given ones.
std::unique_ptr<PoolFixture> Staged(const QList<int>& faces, int diceCount, int difficulty) {
    auto f = std::make_unique<PoolFixture>();
    // The list may be longer than diceCount; the surplus is what the next Roll or ReRoll Tens
    // draws. Every further face makes a match about ten times rarer, so five faces take some
    // 100,000 seeds on average and the lists have to stay short.
    f->seconds = SecondsOpeningWith(ToVector(faces));
    f->ChooseDice(diceCount);
    f->ChooseDifficulty(difficulty);
    return f;
}

}  // namespace

class TestDicePool : public QObject {
    Q_OBJECT

private slots:
    void start_state();
    void roll_scores_faces_data();
    void roll_scores_faces();
    void roll_passes_running_tally_through_caption();
    void roll_after_botch_is_white_again();
    void smaller_dice_count_clears_unused_slots_and_keeps_colours();
    void rerolls_tens_data();
    void rerolls_tens();
    void reroll_before_any_roll_changes_nothing();
    void reroll_reaches_tens_beyond_new_dice_count();
    void reroll_twice_rerolls_a_repeated_ten();
    void rolls_in_one_second_continue_one_sequence();
    void repeated_rerolls_in_one_second_do_not_repeat_a_ten();
};

void TestDicePool::start_state() {
    PoolFixture f;
    // Two blanks mark a die that has not been rolled yet. A slot left out of a Roll gets an empty
    // caption instead.
    QCOMPARE(f.Faces(), QStringList(10, "  "));
    for (const auto& d : f.dice) QCOMPARE(d.color, clWhite);
    QCOMPARE(f.Tally(), "0");
    QCOMPARE(f.diceList.text, "10");
    QCOMPARE(f.diceList.index, 0);
    // The difficulty list runs down from 10, so the index is 10 minus the value and 4 stands at
    // index 6.
    QCOMPARE(f.diffList.text, "4");
    QCOMPARE(f.diffList.index, 6);
    QCOMPARE(f.pool.DiceCount, 10);
    QCOMPARE(f.pool.SuccessCount, 0);
    QCOMPARE(f.pool.OnesCount, 0);
    for (std::size_t i = 0; i < dice::kSlots; ++i) QCOMPARE(f.pool.DieLabels[i], &f.dice[i]);
}

// A ten or a face at or above the difficulty is a success, and a 1 is counted among the ones. The
// tally is successes minus ones. When that is negative, it becomes a botch if there was no success
// at all, and a white 0 otherwise: 0, 1, 1 gives 1 - 2 = -1 and shows 0, while 1, 1 shows Botch!
void TestDicePool::roll_scores_faces_data() {
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<QString>("tally");
    QTest::addColumn<TColor>("tallyColour");
    QTest::addColumn<int>("successes");
    QTest::addColumn<int>("ones");

    QTest::newRow("difficulty 10: only tens") << QList<int>{0, 9, 5} << 10 << "1" << clWhite << 1 << 0;
    QTest::newRow("difficulty 2: all but ones") << QList<int>{2, 1, 9, 0} << 2 << "2" << clWhite << 3 << 1;
    QTest::newRow("at difficulty exactly") << QList<int>{6, 5} << 6 << "1" << clWhite << 1 << 0;
    QTest::newRow("ten one one: white 0") << QList<int>{0, 1, 1} << 6 << "0" << clWhite << 1 << 2;
    QTest::newRow("one one: botch") << QList<int>{1, 1} << 6 << "Botch!" << clRed << 0 << 2;
    QTest::newRow("one and failures: botch") << QList<int>{3, 1, 5} << 6 << "Botch!" << clRed << 0 << 1;
    QTest::newRow("one and ten: no botch") << QList<int>{1, 0} << 6 << "0" << clWhite << 1 << 1;
    QTest::newRow("one and seven: even") << QList<int>{1, 7} << 6 << "0" << clWhite << 1 << 1;
    QTest::newRow("no success, no one") << QList<int>{2, 3, 5} << 6 << "0" << clWhite << 0 << 0;
    QTest::newRow("more successes than ones") << QList<int>{8, 9, 1, 0} << 6 << "2" << clWhite << 3 << 1;
}

void TestDicePool::roll_scores_faces() {
    QFETCH(QList<int>, faces);
    QFETCH(int, difficulty);
    QFETCH(QString, tally);
    QFETCH(TColor, tallyColour);
    QFETCH(int, successes);
    QFETCH(int, ones);

    const int n = static_cast<int>(faces.size());
    auto f = Staged(faces, n, difficulty);
    f->pool.Roll();

    for (int i = 0; i < dice::kSlots; ++i) {
        const auto& die = f->dice[static_cast<std::size_t>(i)];
        if (i < n) {
            QCOMPARE(QString::fromStdString(die.caption), FaceText(faces[i]));
            QCOMPARE(die.color, ColourOf(faces[i]));
        } else {
            QCOMPARE(QString::fromStdString(die.caption), "");
        }
    }
    QCOMPARE(f->Tally(), tally);
    QCOMPARE(f->success.color, tallyColour);
    QCOMPARE(f->pool.SuccessCount, successes);
    QCOMPARE(f->pool.OnesCount, ones);
}

// The caption itself goes through each step of the count: reset to 0, up to 1 for the ten, down to
// 0 and -1 for the two ones, then the final correction to 0. Computing the sum first and writing
// it once would fail here.
void TestDicePool::roll_passes_running_tally_through_caption() {
    auto f = Staged({0, 1, 1}, 3, 6);
    f->success.recording = true;
    f->pool.Roll();
    QCOMPARE(Captions(f->success.history), (QStringList{"0", "1", "0", "-1", "0"}));
}

void TestDicePool::roll_after_botch_is_white_again() {
    // Two dice use up 1, 1 in the first Roll, which leaves 8, 9 for the second. That Roll must
    // reset the counts as well as the colour, or the two old ones would cancel its successes.
    auto f = Staged({1, 1, 8, 9}, 2, 6);
    f->pool.Roll();
    QCOMPARE(f->Tally(), "Botch!");
    QCOMPARE(f->success.color, clRed);
    f->pool.Roll();
    QCOMPARE(f->Tally(), "2");
    QCOMPARE(f->success.color, clWhite);
    QCOMPARE(f->pool.SuccessCount, 2);
    QCOMPARE(f->pool.OnesCount, 0);
}

void TestDicePool::smaller_dice_count_clears_unused_slots_and_keeps_colours() {
    auto f = Staged({2, 0, 1}, 3, 6);
    f->pool.Roll();
    QCOMPARE(f->Faces().mid(0, 3), (QStringList{"2", "0", "1"}));

    f->ChooseDice(1);
    QCOMPARE(f->pool.DiceCount, 1);
    QCOMPARE(f->Faces().mid(0, 3), (QStringList{"2", "0", "1"}));  // nothing changes until the next Roll

    f->pool.Roll();
    QCOMPARE(f->Faces().mid(1), QStringList(9, ""));
    // The second Roll draws a fourth face, which was not staged, so only its length is known.
    QVERIFY(f->dice[0].caption.size() == 1);
    QCOMPARE(f->dice[1].color, clBlue);
    QCOMPARE(f->dice[2].color, clRed);
}

void TestDicePool::rerolls_tens_data() {
    QTest::addColumn<QList<int>>("faces");  // the Roll's faces, then the re-rolled ones
    QTest::addColumn<int>("diceCount");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<int>("reRollDifficulty");
    QTest::addColumn<QStringList>("tallies");  // tally after the Roll, then its captions during ReRoll Tens
    QTest::addColumn<int>("successes");
    QTest::addColumn<int>("ones");

    // The Roll makes 1 - 2 and shows 0, and the re-roll counts on from that caption. The seven
    // therefore brings it to 1, although successes and ones end level at 2 each. The ten keeps the
    // success it already scored.
    QTest::newRow("ten one one, ten becomes seven")
        << QList<int>{0, 1, 1, 7} << 3 << 6 << 6 << QStringList{"0", "1"} << 2 << 2;
    QTest::newRow("ten one, ten becomes one")
        << QList<int>{0, 1, 1} << 2 << 6 << 6 << QStringList{"0", "-1", "0"} << 1 << 2;
    // The caption again rises from 0 to 1, but three ones still outnumber two successes, so a last
    // step puts it back to 0.
    QTest::newRow("ten and three ones, ten becomes seven")
        << QList<int>{0, 1, 1, 1, 7} << 4 << 6 << 6 << QStringList{"0", "1", "0"} << 2 << 3;
    // Slot 0 takes the 8 and slot 2 takes the new 0. That fresh ten waits for another press; it is
    // not rolled again in the same pass.
    QTest::newRow("two tens re-rolled once each, in slot order")
        << QList<int>{0, 5, 0, 8, 0} << 3 << 6 << 6 << QStringList{"2", "3", "4"} << 4 << 0;
    QTest::newRow("no ten: nothing") << QList<int>{2, 7} << 2 << 6 << 6 << QStringList{"1"} << 1 << 0;
    QTest::newRow("botch stays") << QList<int>{1, 1} << 2 << 6 << 6 << QStringList{"Botch!"} << 0 << 2;
    // The new difficulty applies only to the die rolled again: its 5 fails against 10, while the
    // other 5 keeps the success it scored against 4.
    QTest::newRow("difficulty changed after the Roll")
        << QList<int>{0, 5, 5} << 2 << 4 << 10 << QStringList{"2"} << 2 << 0;
}

void TestDicePool::rerolls_tens() {
    QFETCH(QList<int>, faces);
    QFETCH(int, diceCount);
    QFETCH(int, difficulty);
    QFETCH(int, reRollDifficulty);
    QFETCH(QStringList, tallies);
    QFETCH(int, successes);
    QFETCH(int, ones);

    auto f = Staged(faces, diceCount, difficulty);
    f->pool.Roll();
    const TColor colourAfterRoll = f->success.color;
    QCOMPARE(f->Tally(), tallies.first());

    f->ChooseDifficulty(reRollDifficulty);
    f->success.recording = true;
    f->pool.ReRollTens();

    // For a row with a single tally the expected history is empty, so ReRoll Tens must not write
    // the caption even with an unchanged value.
    QCOMPARE(Captions(f->success.history), tallies.mid(1));
    QCOMPARE(f->Tally(), tallies.last());
    QCOMPARE(f->success.color, colourAfterRoll);
    QCOMPARE(f->pool.SuccessCount, successes);
    QCOMPARE(f->pool.OnesCount, ones);

    // Tens take the next faces in slot order; every other die keeps its face.
    qsizetype next = diceCount;
    for (int i = 0; i < diceCount; ++i) {
        const int expected = faces[i] == 0 ? faces[next++] : faces[i];
        QCOMPARE(QString::fromStdString(f->dice[static_cast<std::size_t>(i)].caption), FaceText(expected));
        QCOMPARE(f->dice[static_cast<std::size_t>(i)].color, ColourOf(expected));
    }
}

void TestDicePool::reroll_before_any_roll_changes_nothing() {
    PoolFixture f;
    // With tens staged, a die drawn by mistake would show a 0 and add a success.
    f.seconds = SecondsOpeningWith({0, 0, 0});
    f.pool.ReRollTens();
    QCOMPARE(f.Faces(), QStringList(10, "  "));
    QCOMPARE(f.Tally(), "0");
    QCOMPARE(f.pool.SuccessCount, 0);
    QCOMPARE(f.pool.OnesCount, 0);
}

void TestDicePool::reroll_reaches_tens_beyond_new_dice_count() {
    PoolFixture f;
    // Exactly one ten, in slot 7, so that it lies outside the five dice chosen later and is the
    // one die that may change.
    f.seconds = FirstSecondsWhere(10, [](const std::vector<int>& faces) {
        for (int i = 0; i < 10; ++i)
            if ((faces[static_cast<std::size_t>(i)] == 0) != (i == 7)) return false;
        return true;
    });
    f.pool.Roll();
    QCOMPARE(f.dice[7].caption, "0");
    const QStringList before = f.Faces();
    const int successesBefore = f.pool.SuccessCount;

    f.ChooseDice(5);
    QCOMPARE(f.Faces(), before);
    f.pool.ReRollTens();

    QStringList expected = before;
    // The Roll used ten faces, so the re-rolled die gets the eleventh, at index 10.
    expected[7] = FaceText(FacesOf(f.seconds, 11)[10]);
    QCOMPARE(f.Faces(), expected);
    // The new face is not staged, so it may or may not succeed; the count just must not drop.
    QVERIFY(f.pool.SuccessCount >= successesBefore);
}

void TestDicePool::reroll_twice_rerolls_a_repeated_ten() {
    auto f = Staged({0, 0, 3}, 1, 6);
    f->pool.Roll();
    QCOMPARE(f->Tally(), "1");
    f->pool.ReRollTens();
    QCOMPARE(f->dice[0].caption, "0");
    QCOMPARE(f->Tally(), "2");
    f->pool.ReRollTens();
    QCOMPARE(f->dice[0].caption, "3");
    QCOMPARE(f->dice[0].color, clWhite);
    QCOMPARE(f->Tally(), "2");
    QCOMPARE(f->pool.SuccessCount, 2);
}

void TestDicePool::rolls_in_one_second_continue_one_sequence() {
    PoolFixture f;
    f.seconds = 1;
    const std::vector<int> sequence = FacesOf(1, 20);
    QStringList first, second;
    for (int i = 0; i < 10; ++i) {
        first << FaceText(sequence[static_cast<std::size_t>(i)]);
        second << FaceText(sequence[static_cast<std::size_t>(i + 10)]);
    }
    // Guards the comparison below: if both halves were equal, a pool that seeded itself again on
    // each Roll would pass unnoticed.
    QVERIFY(first != second);

    f.pool.Roll();
    QCOMPARE(f.Faces(), first);
    f.pool.Roll();
    QCOMPARE(f.Faces(), second);
}

void TestDicePool::repeated_rerolls_in_one_second_do_not_repeat_a_ten() {
    auto f = Staged({0, 7}, 1, 4);
    f->pool.Roll();
    QCOMPARE(f->dice[0].caption, "0");
    // The first press turns the ten into a 7 and raises the tally to 2. The other four find no ten
    // and must leave everything alone; seeding again would bring the 0 back.
    for (int press = 0; press < 5; ++press) {
        f->pool.ReRollTens();
        QCOMPARE(f->dice[0].caption, "7");
        QCOMPARE(f->Tally(), "2");
        QCOMPARE(f->pool.SuccessCount, 2);
    }
}

QTEST_APPLESS_MAIN(TestDicePool)
#include "test_dice_pool.moc"
