#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "GnomeTitleBar.h"

using namespace GnomeTitleBar;
using ButtonList = QList<Button>;

// The title bar the program draws natively on GNOME: which of the window's
// buttons, where, the title, and the drawing at fractional scales.
class TestTitleBar : public QObject {
    Q_OBJECT

private slots:
    void buttons_data();
    void buttons();
    void title_data();
    void title();
    void painted_data();
    void painted();
    void whole_pixels_data();
    void whole_pixels();
};

namespace {

// As the windows set them (TForm::setCloseBox): both may minimise, only the main window closes.
constexpr Qt::WindowFlags kInformation =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
constexpr Qt::WindowFlags kMain = kInformation | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;

const QString kMainTitle = QStringLiteral("Morvek Dice Pool Generator");

QRgb At(const QImage& image, qreal x, qreal y) {
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(int(x * ratio), int(y * ratio));
}

}  // namespace

void TestTitleBar::buttons_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<Qt::WindowFlags>("flags");
    QTest::addColumn<ButtonList>("left");
    QTest::addColumn<ButtonList>("right");

    const auto C = Button::Close, N = Button::Minimize, X = Button::Maximize;
    QTest::newRow("GNOME's default, main") << "appmenu:close" << kMain << ButtonList{} << ButtonList{C};
    QTest::newRow("GNOME's default, Information")
        << "appmenu:close" << kInformation << ButtonList{} << ButtonList{};
    // Outer first: the close box at the right edge, minimise inside it; never maximise.
    QTest::newRow("all three, main") << ":minimize,maximize,close" << kMain << ButtonList{}
                                     << ButtonList{C, N};
    QTest::newRow("all three, Information")
        << ":minimize,maximize,close" << kInformation << ButtonList{} << ButtonList{N};
    QTest::newRow("on the left") << "close,minimize,maximize:appmenu" << kMain << ButtonList{C, N}
                                 << ButtonList{};
    QTest::newRow("split") << "close:minimize" << kMain << ButtonList{C} << ButtonList{N};
    QTest::newRow("no colon") << "minimize,close" << kMain << ButtonList{N, C} << ButtonList{};
    QTest::newRow("spaces, spacers and names unknown")
        << " icon , close :spacer,menu,shade" << kMain << ButtonList{C} << ButtonList{};
    QTest::newRow("named twice") << "close:close" << kMain << ButtonList{C} << ButtonList{};
    QTest::newRow("nothing") << "" << kMain << ButtonList{} << ButtonList{};
    QTest::newRow("a window that maximises")
        << ":minimize,maximize,close" << (kMain | Qt::WindowMaximizeButtonHint) << ButtonList{}
        << ButtonList{C, X, N};
    QTest::newRow("a window that customises nothing")
        << ":minimize,maximize,close" << Qt::WindowFlags(Qt::Window) << ButtonList{} << ButtonList{C, X, N};
}

void TestTitleBar::buttons() {
    QFETCH(QString, layout);
    QFETCH(Qt::WindowFlags, flags);
    QFETCH(ButtonList, left);
    QFETCH(ButtonList, right);
    const Buttons buttons = ButtonsFor(layout, flags);
    QCOMPARE(buttons.left, left);
    QCOMPARE(buttons.right, right);
}

void TestTitleBar::title_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("whole");

    // The windows' own widths: both titles whole, as far as the bar has room.
    QTest::newRow("main") << ":minimize,maximize,close" << 473.0 << kMainTitle << true;
    QTest::newRow("Information") << "appmenu:close" << 322.0 << "Information" << true;
    QTest::newRow("Information, buttons on both sides") << "close:minimize" << 322.0 << "Information" << true;
    QTest::newRow("too narrow") << ":minimize,close" << 180.0 << kMainTitle << false;
    QTest::newRow("too narrow, no buttons") << "" << 120.0 << kMainTitle << false;
}

void TestTitleBar::title() {
    QFETCH(QString, layout);
    QFETCH(qreal, width);
    QFETCH(QString, title);
    QFETCH(bool, whole);
    const QFont font = TitleFont();
    const Arrangement arrangement = Arrange(ButtonsFor(layout, kMain), width, title, font);
    const QFontMetricsF metrics(font);

    if (whole) {
        QCOMPARE(arrangement.shownTitle, title);
        QCOMPARE(arrangement.title.width(), metrics.horizontalAdvance(title));
    } else {
        QVERIFY2(arrangement.shownTitle.endsWith(QChar(0x2026)), qPrintable(arrangement.shownTitle));
        QVERIFY(title.startsWith(arrangement.shownTitle.chopped(1)));
        QVERIFY(metrics.horizontalAdvance(arrangement.shownTitle) <= arrangement.title.width());
    }
    // Clear of every button and inside the bar.
    QVERIFY(arrangement.title.left() >= 0 && arrangement.title.right() <= width);
    for (const Placed& placed : arrangement.buttons)
        QVERIFY2(!placed.circle.intersects(arrangement.title), qPrintable(arrangement.shownTitle));
    // Centred on the whole bar when the buttons leave room for it there.
    const Arrangement alone = Arrange({}, width, title, font);
    if (whole) QCOMPARE(alone.title.center().x(), width / 2);
}

void TestTitleBar::painted_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("dark");
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0})
        for (const bool dark : {false, true})
            QTest::addRow("%g %s", ratio, dark ? "dark" : "light") << ratio << dark;
}

void TestTitleBar::painted() {
    QFETCH(qreal, ratio);
    QFETCH(bool, dark);
    const QSize client(322, 448);  // Information's: 402.5 device pixels wide at 1.25
    const QSize surface = client.grownBy(Margins(client));
    QImage image((QSizeF(surface) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const QFont font = TitleFont();
    const Arrangement arrangement =
        Arrange(ButtonsFor(":minimize,close", kMain), client.width(), "Information", font);
    {
        QPainter painter(&image);
        Paint(painter, client, arrangement, font, Look{dark, true, Button::Minimize, {}});
    }

    // The bar's colour, between the title and the buttons.
    const QPointF bar(kShadow, kShadow);
    const QRgb background = At(image, bar.x() + 40, bar.y() + kHeight / 2.0);
    QCOMPARE(qAlpha(background), 255);
    QVERIFY2(dark ? qGray(background) < 80 : qGray(background) > 240,
             qPrintable(QString::number(background, 16)));

    // The shade under the bar fills whole device pixels: the row above it is
    // the bar's own colour, and the content starts on the next row.
    const int contentRow = int((kShadow + kHeight) * ratio);
    QCOMPARE(contentRow, (kShadow + kHeight) * ratio);
    const int column = int((bar.x() + 40) * ratio);
    const int shadeRows = ratio >= 2 ? 2 : 1;
    const QRgb shade = image.pixel(column, contentRow - 1);
    QCOMPARE(image.pixel(column, contentRow - shadeRows), shade);
    QCOMPARE(image.pixel(column, contentRow - shadeRows - 1), background);
    QVERIFY(qGray(shade) < qGray(background));

    // Each button's circle shows, the hovered one stronger; the glyph is at its centre.
    QCOMPARE(arrangement.buttons.size(), 2);
    QMap<Button, QRgb> ring;
    for (const Placed& placed : arrangement.buttons) {
        const QPointF inside = bar + placed.circle.center() + QPointF(kCircle / 2 - 3, 0);
        ring[placed.button] = At(image, inside.x(), inside.y());
        QVERIFY(ring[placed.button] != background);
    }
    const auto distance = [&](QRgb c) { return std::abs(qGray(c) - qGray(background)); };
    QVERIFY(distance(ring[Button::Minimize]) > distance(ring[Button::Close]));
    const QPointF cross = bar + arrangement.buttons[0].circle.center();  // the close box's X
    QVERIFY(distance(At(image, cross.x(), cross.y())) > distance(ring[Button::Close]) * 3);

    // The title is drawn in its box and nowhere else on the bar.
    const auto inked = [&](qreal from, qreal to) {
        int count = 0;
        for (int x = int(from * ratio); x < int(to * ratio); ++x)
            for (int y = int((bar.y() + 8) * ratio); y < int((bar.y() + kHeight - 8) * ratio); ++y)
                count += distance(image.pixel(x, y)) > 100;
        return count;
    };
    const QRectF title = arrangement.title.translated(bar);
    QVERIFY(inked(title.left(), title.right()) > 50);
    QCOMPARE(inked(bar.x() + kEdge, title.left() - 1), 0);
    QCOMPARE(inked(title.right() + 1, bar.x() + arrangement.buttons[1].circle.left()), 0);

    // The bar ends on the client area's last device column, as Qt rounds it
    // where the width makes no whole number of device pixels (402.5 at 1.25).
    const int lastColumn = qRound((kShadow + client.width()) * ratio) - 1;
    const int middleRow = int((bar.y() + kHeight / 2.0) * ratio);
    QCOMPARE(image.pixel(lastColumn, middleRow), background);
    QVERIFY(image.pixel(lastColumn + 1, middleRow) != background);

    // The shadow fades out and leaves the corner outside the rounded bar partly clear.
    QCOMPARE(qAlpha(image.pixel(0, image.height() / 2)), 0);
    QVERIFY(qAlpha(At(image, kShadow - 2, kShadow + kHeight + 100)) > 0);
    QVERIFY(qAlpha(At(image, kShadow + 1, kShadow + 1)) < 255);
}

void TestTitleBar::whole_pixels_data() {
    QTest::addColumn<QSize>("client");
    QTest::newRow("main") << QSize(473, 297);
    QTest::newRow("Information") << QSize(322, 448);
    QTest::newRow("already whole") << QSize(400, 300);
}

// At 1.25, 1.5 and 1.75 the surface fills whole device pixels, and the client
// area still starts on one.
void TestTitleBar::whole_pixels() {
    QFETCH(QSize, client);
    const QMargins margins = Margins(client);
    QCOMPARE(margins.left(), kShadow);
    QCOMPARE(margins.top(), kShadow + kHeight);
    const QSize surface = client.grownBy(margins);
    for (const qreal ratio : {1.25, 1.5, 1.75}) {
        QCOMPARE(std::fmod(surface.width() * ratio, 1.0), 0.0);
        QCOMPARE(std::fmod(surface.height() * ratio, 1.0), 0.0);
        QCOMPARE(std::fmod(margins.top() * ratio, 1.0), 0.0);
    }
    QVERIFY(margins.right() - kShadow < 4 && margins.bottom() - kShadow < 4);
}

QTEST_MAIN(TestTitleBar)

#include "test_title_bar.moc"
