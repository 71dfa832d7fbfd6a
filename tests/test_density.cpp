/*
 * Builds two windows for every test and measures what is painted or laid out at the scale factor
 * in force. The init and cleanup slots run around each test, so captions set in one test do not
 * reach the next. The first test grabs the main window and works in device pixels, so it
 * multiplies logical sizes by the factor. The second compares label geometry with font metrics in
 * logical pixels, where the factor does not appear.
 */
#include <QTest>
#include <cmath>

#include "TApplication.h"
#include "Unit1.h"
#include "Unit3.h"
#include "window_test_main.h"

// Run once per screen density (QT_SCALE_FACTOR set by CTest): the window must
// grow as one piece.
class TestDensity : public QObject {
    Q_OBJECT

private slots:
    void init() {
        Form1 = new TForm1([] { return std::int64_t{1}; });
        Form3 = new TForm3;
    }
    void cleanup() {
        delete Form3;
        delete Form1;
    }
    void main_window_grows_as_one_piece();
    void captions_are_not_clipped();
};

namespace {

bool Bright(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

double Luma(QRgb p) { return (0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)) / 255.0; }

// Rounds outwards, so a pixel that is only partly covered counts as inside. QRect's right and
// bottom are inclusive, hence the +1 before scaling and the -1 after it: columns 10 to 14 at
// factor 1.5 span 15 to 22.5 and give 15 to 22.
QRect Device(const QRect& r, qreal f) {
    return QRect(QPoint(int(std::floor(r.left() * f)), int(std::floor(r.top() * f))),
                 QPoint(int(std::ceil((r.right() + 1) * f)) - 1, int(std::ceil((r.bottom() + 1) * f)) - 1));
}

}  // namespace

void TestDensity::main_window_grows_as_one_piece() {
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    for (auto* label : Form1->Pool->DieLabels) label->SetCaptionText("8");

    const QImage shot = Form1->grab().toImage();
    QCOMPARE(shot.width(), qRound(473 * factor));
    QCOMPARE(shot.height(), qRound(297 * factor));

    // The picture reaches every edge: no light window background shows.
    for (int x = 0; x < shot.width(); ++x)
        QVERIFY2(Luma(shot.pixel(x, shot.height() - 1)) < 0.5, "bottom edge");
    for (int y = 0; y < shot.height(); ++y)
        QVERIFY2(Luma(shot.pixel(shot.width() - 1, y)) < 0.5, "right edge");

    // Every bright pixel of the faces band lies in a die's slot, and every slot shows its face.
    QList<QRect> faceSlots;
    for (auto* label : Form1->Pool->DieLabels)
        faceSlots << Device(static_cast<TLabel*>(label)->geometry(), factor);
    QList<int> brightInSlot(faceSlots.size(), 0);
    const int band = qRound(35 * factor);
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!Bright(shot.pixel(x, y))) continue;
            qsizetype hit = -1;
            // The margin of one pixel takes in glyph edges that rounding puts just outside a slot.
            // Where two widened slots overlap, the later one gets the pixel.
            for (qsizetype i = 0; i < faceSlots.size(); ++i)
                if (faceSlots[i].adjusted(-1, -1, 1, 1).contains(x, y)) hit = i;
            QVERIFY2(hit >= 0,
                     qPrintable(QString("bright pixel outside the faceSlots at %1,%2").arg(x).arg(y)));
            ++brightInSlot[hit];
        }
    }
    for (qsizetype i = 0; i < faceSlots.size(); ++i) QVERIFY2(brightInSlot[i] > 0, "a slot shows no face");
}

void TestDensity::captions_are_not_clipped() {
    Form1->LabelSuccess->SetCaptionText("Botch!");
    for (auto* label : Form1->Pool->DieLabels) label->SetCaptionText("0");
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form3)}) {
        form->Show();  // labels fit their captions when first shown
        for (TLabel* label : form->findChildren<TLabel*>()) {
            const QFontMetrics m(label->font());
            const QRect ink = m.boundingRect(label->text());
            // Ink can start left of the text origin, so its own offset is kept and only the
            // label's contents edge is added. Vertically the label must hold the full font height,
            // not just the ink.
            const QRect drawn = ink.translated(label->contentsRect().left(), 0);
            QVERIFY2(drawn.left() >= 0 && drawn.right() < label->width() && label->height() >= m.height(),
                     qPrintable(label->objectName() + " cuts its caption"));
            QVERIFY2(form->rect().contains(label->geometry()),
                     qPrintable(label->objectName() + " leaves the window"));
        }
    }
}

WINDOW_TEST_MAIN(TestDensity)

#include "test_density.moc"
