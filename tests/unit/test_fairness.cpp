/*
 * Draws long sequences from fixed starting points and looks for bias, dependence between
 * neighbouring faces and repeated rolls. The first test uses the generator alone and applies
 * chi-square sums to its counts; the second goes through the dice pool with a clock that stands
 * still.
 */
#include <QTest>
#include <array>

#include "face_generator.h"
#include "memory_controls.h"

// The generator as the program uses it: seeded once, then drawn from without
// end. Fixed seeds keep the statistics deterministic.
class TestFairness : public QObject {
    Q_OBJECT

private slots:
    void faces_are_uniform_and_pairs_independent_data();
    void faces_are_uniform_and_pairs_independent();
    void consecutive_rolls_never_repeat_all_faces();
};

void TestFairness::faces_are_uniform_and_pairs_independent_data() {
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("a 2026 second") << 1798000000u;
    QTest::newRow("past 2038") << 2200000000u;
}

void TestFairness::faces_are_uniform_and_pairs_independent() {
    QFETCH(quint32, seed);
    constexpr int kDraws = 2'000'000;
    dice::FaceGenerator generator;
    generator.Seed(seed);

    std::array<double, 10> single{};
    std::array<double, 100> pairs{};
    // The first face has no predecessor, so it is counted alone and the pairs number one less than
    // the draws.
    int previous = generator.NextFace();
    ++single[static_cast<std::size_t>(previous)];
    for (int i = 1; i < kDraws; ++i) {
        const int face = generator.NextFace();
        ++single[static_cast<std::size_t>(face)];
        // Pairs overlap, and the index reads as two digits: a 7 after a 3 goes to 37.
        ++pairs[static_cast<std::size_t>(previous * 10 + face)];
        previous = face;
    }

    auto chiSquare = [](const auto& counts, double expected) {
        double sum = 0;
        for (double c : counts) sum += (c - expected) * (c - expected) / expected;
        return sum;
    };
    // Critical values at p = 0.001: 27.88 for 9 degrees of freedom, 148.23 for 99.
    const double uniform = chiSquare(single, kDraws / 10.0);
    const double pairwise = chiSquare(pairs, (kDraws - 1) / 100.0);
    QVERIFY2(uniform < 27.88, qPrintable(QString("faces chi-square %1").arg(uniform)));
    QVERIFY2(pairwise < 148.23, qPrintable(QString("pairs chi-square %1").arg(pairwise)));
}

void TestFairness::consecutive_rolls_never_repeat_all_faces() {
    PoolFixture f;
    f.seconds = 1798000000;
    f.pool.Roll();
    QStringList last = f.Faces();
    // Ten dice match the previous roll by chance once in 10^10, so a repeat points to the sequence
    // starting over, as it would if each Roll read the unchanged clock again.
    for (int roll = 0; roll < 200'000; ++roll) {
        f.pool.Roll();
        const QStringList faces = f.Faces();
        if (faces == last) QFAIL(qPrintable(QString("roll %1 repeated %2").arg(roll).arg(faces.join(' '))));
        last = faces;
    }
}

QTEST_APPLESS_MAIN(TestFairness)
#include "test_fairness.moc"
