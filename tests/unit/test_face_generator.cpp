/*
 * Checks the generator against worked numbers, over its whole output range and through its clock.
 * Since the state cannot be read here, the tests seed a generator and judge it by the values it
 * draws. Raw values and faces come from separate generators with the same seed, because each draw
 * moves the state on.
 */
#include <QTest>
#include <array>
#include <cstdint>

#include "face_generator.h"

using dice::FaceGenerator;

class TestFaceGenerator : public QObject {
    Q_OBJECT

private slots:
    void worked_sequences_data();
    void worked_sequences();
    void every_raw_value_maps_to_its_remainder();
    void clock_seed_data();
    void clock_seed();
};

void TestFaceGenerator::worked_sequences_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QList<int>>("raws");
    QTest::addColumn<QList<int>>("faces");
    QTest::newRow("seed 1") << 1u << QList<int>{346, 130, 10982, 1090, 11656, 7117}
                            << QList<int>{6, 0, 2, 0, 6, 7};
    // Seed 0 steps to state 1, whose raw value is 0, so from the second draw on it follows the
    // sequence of seed 1.
    QTest::newRow("seed 0") << 0u << QList<int>{0, 346, 130} << QList<int>{0, 6, 0};
}

void TestFaceGenerator::worked_sequences() {
    QFETCH(quint32, seed);
    QFETCH(QList<int>, raws);
    QFETCH(QList<int>, faces);

    FaceGenerator rawGen;
    rawGen.Seed(seed);
    QList<int> gotRaws;
    for (qsizetype i = 0; i < raws.size(); ++i) gotRaws << rawGen.NextRaw();
    QCOMPARE(gotRaws, raws);

    FaceGenerator faceGen;
    faceGen.Seed(seed);
    QList<int> gotFaces;
    for (qsizetype i = 0; i < faces.size(); ++i) gotFaces << faceGen.NextFace();
    QCOMPARE(gotFaces, faces);
}

// Stages each of the 32768 raw values through the generator itself (by seeding
// the state that precedes it) and counts the faces they give.
void TestFaceGenerator::every_raw_value_maps_to_its_remainder() {
    constexpr std::uint32_t kMultiplier = 22695477u;
    std::uint32_t inverse = kMultiplier;  // Newton's iteration for the inverse mod 2^32
    // An odd number is its own inverse in the lowest 3 bits, and each round doubles the correct
    // bits: 6, 12, 24, then past 32. Unsigned wrap-around supplies the modulus.
    for (int i = 0; i < 5; ++i) inverse *= 2u - kMultiplier * inverse;
    QCOMPARE(kMultiplier * inverse, 1u);

    std::array<int, 10> counts{};
    FaceGenerator raw;
    FaceGenerator face;
    for (std::uint32_t r = 0; r < 32768u; ++r) {
        // Undoes one step of state * multiplier + 1, so the next state is r << 16 and the raw
        // value, taken from bit 16 upwards, is r.
        const std::uint32_t previous = ((r << 16) - 1u) * inverse;
        raw.Seed(previous);
        face.Seed(previous);
        QCOMPARE(raw.NextRaw(), static_cast<int>(r));
        const int f = face.NextFace();
        QVERIFY(f >= 0 && f <= 9);
        ++counts[static_cast<std::size_t>(f)];
    }
    // 32768 is 10 * 3276 + 8, so the remainders 0 to 7 occur once more than 8 and 9.
    const std::array<int, 10> expected{3277, 3277, 3277, 3277, 3277, 3277, 3277, 3277, 3276, 3276};
    QCOMPARE(counts, expected);
}

void TestFaceGenerator::clock_seed_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("one second") << qint64{1} << 1u;
    QTest::newRow("last second before 2038") << qint64{2147483647} << 2147483647u;
    QTest::newRow("first second of 2038 overflow") << qint64{2147483648} << 2147483648u;
    QTest::newRow("a day later") << qint64{2147483648 + 86400} << 2147570048u;
    // Only the low 32 bits of the seconds become the seed: 4294967296 is 2^32 and drops out,
    // leaving 5.
    QTest::newRow("past 2106 wraps to low bits") << qint64{4294967296 + 5} << 5u;
}

void TestFaceGenerator::clock_seed() {
    QFETCH(qint64, seconds);
    QFETCH(quint32, seed);

    FaceGenerator fromClock([seconds] { return seconds; });
    fromClock.SeedFromClock();
    FaceGenerator direct;
    direct.Seed(seed);
    for (int i = 0; i < 8; ++i) QCOMPARE(fromClock.NextRaw(), direct.NextRaw());
}

QTEST_APPLESS_MAIN(TestFaceGenerator)
#include "test_face_generator.moc"
