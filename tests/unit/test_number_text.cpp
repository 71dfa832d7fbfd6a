/*
 * Pins down how text becomes an int and back. Parsing skips leading blanks, takes at most one sign
 * and reads digits up to the first other character; without a digit there the result is 0, and
 * values out of range stop at the limits of int. Writing is checked by its text and by parsing
 * that text again.
 */
#include <QTest>
#include <limits>

#include "number_text.h"

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void decimal_text_data();
    void decimal_text();
};

void TestNumberText::parse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QByteArray("4") << 4;
    QTest::newRow("two digits") << QByteArray("10") << 10;
    QTest::newRow("negative") << QByteArray("-2") << -2;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    QTest::newRow("Botch") << QByteArray("Botch!") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("two blanks") << QByteArray("  ") << 0;
    QTest::newRow("sign only") << QByteArray("-") << 0;
    QTest::newRow("blank after sign") << QByteArray("- 5") << 0;
    QTest::newRow("two signs") << QByteArray("+-3") << 0;
    QTest::newRow("all six blanks") << QByteArray(" \t\n\v\f\r12") << 12;
    // The literal is split because a hex escape takes every hex digit that follows, so the 3 would
    // otherwise join \xA0. The first byte is neither blank, sign nor digit, so parsing ends before
    // the 3.
    QTest::newRow("no-break space is not blank") << QByteArray(
                                                        "\xC2\xA0"
                                                        "3")
                                                 << 0;
    QTest::newRow("stops at first non-digit") << QByteArray("12ab3") << 12;
    QTest::newRow("trailing blanks") << QByteArray("5  ") << 5;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("int max") << QByteArray("2147483647") << std::numeric_limits<int>::max();
    // The magnitude 2147483648 does not fit in an int, so it cannot be built as a positive int and
    // then negated.
    QTest::newRow("int min") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    QTest::newRow("too big saturates")
        << QByteArray("99999999999999999999") << std::numeric_limits<int>::max();
    QTest::newRow("too small saturates") << QByteArray("-99999999999") << std::numeric_limits<int>::min();
}

void TestNumberText::parse() {
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    // The view carries its own length, so the parser has to stop at its end and not rely on a
    // terminating zero.
    QCOMPARE(dice::ParseLeadingInt(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))),
             value);
}

void TestNumberText::decimal_text_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("ten") << 10 << "10";
    QTest::newRow("minus one") << -1 << "-1";
    QTest::newRow("int min") << std::numeric_limits<int>::min() << "-2147483648";
}

void TestNumberText::decimal_text() {
    QFETCH(int, value);
    QFETCH(QString, text);
    const std::string written = dice::DecimalText(value);
    QCOMPARE(QString::fromStdString(written), text);
    QCOMPARE(dice::ParseLeadingInt(written), value);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
