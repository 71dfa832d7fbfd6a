#include <QImageReader>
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
    void information_window_grows_as_one_piece();
    void pictures_are_sharp_data();
    void pictures_are_sharp();
    void window_icon_fits_the_screen();
};

namespace {

bool Bright(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

double Luma(QRgb p) { return (0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)) / 255.0; }

QRect Device(const QRect& r, qreal f) {
    return QRect(QPoint(int(std::floor(r.left() * f)), int(std::floor(r.top() * f))),
                 QPoint(int(std::ceil((r.right() + 1) * f)) - 1, int(std::ceil((r.bottom() + 1) * f)) - 1));
}

QImage Artwork(const QString& name) {
    QImageReader reader(QStringLiteral(ARTWORK_DIR "/") + name);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Mean difference per channel over the area, 0 to 255.
double Distance(const QImage& a, const QImage& b, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * area.width() * area.height());
}

qreal Factor() { return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(); }

}  // namespace

void TestDensity::main_window_grows_as_one_piece() {
    const qreal factor = Factor();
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
    for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5,
                                Form1->Label6, Form1->Label7, Form1->Label8, Form1->Label9, Form1->Label10})
        faceSlots << Device(label->geometry(), factor);
    QList<int> brightInSlot(faceSlots.size(), 0);
    const int band = qRound(35 * factor);
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!Bright(shot.pixel(x, y))) continue;
            qsizetype hit = -1;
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
            const QRect drawn = ink.translated(label->contentsRect().left(), 0);
            QVERIFY2(drawn.left() >= 0 && drawn.right() < label->width() && label->height() >= m.height(),
                     qPrintable(label->objectName() + " cuts its caption"));
            QVERIFY2(form->rect().contains(label->geometry()),
                     qPrintable(label->objectName() + " leaves the window"));
        }
    }
}

void TestDensity::information_window_grows_as_one_piece() {
    const qreal factor = Factor();
    Form3->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    const QImage shot = Form3->grab().toImage();
    QCOMPARE(shot.size(), QSize(qRound(322 * factor), qRound(448 * factor)));
    QCOMPARE(Form3->Image1->size(), QSize(320, 240));
    // The picture fills its place: its last row and column are not the black window.
    const QRect picture = Device(Form3->Image1->geometry(), factor) & shot.rect();
    for (int x = 0; x < picture.width(); ++x)
        QVERIFY2(qGray(shot.pixel(x, picture.bottom())) > 0, "bottom edge");
    for (int y = 0; y < picture.height(); ++y)
        QVERIFY2(qGray(shot.pixel(picture.right(), y)) > 0, "right edge");
}

void TestDensity::pictures_are_sharp_data() {
    QTest::addColumn<bool>("main");
    QTest::addColumn<QString>("picture");
    QTest::newRow("main window") << true << "vault";
    QTest::newRow("information") << false << "portrait";
}

// At 1x the window shows the bitmap itself. On a denser screen it must show
// the picture finer than the bitmap blown up: closer to the rendering for
// that density than a nearest-neighbour or a bilinear upscale of the bitmap.
// For a ratio without its own rendering the finest one, brought down to the
// screen's size, stands in for it.
void TestDensity::pictures_are_sharp() {
    QFETCH(bool, main);
    QFETCH(QString, picture);
    const qreal factor = Factor();
    TForm* form = main ? static_cast<TForm*>(Form1) : static_cast<TForm*>(Form3);
    TImage* image = main ? Form1->Image1 : Form3->Image1;
    // Nothing but the picture: no captions or controls over it.
    for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != image) child->hide();
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bitmap = Artwork(picture + ".bmp");
    const QRect area =
        Device(image->geometry(), factor) & shot.rect() & QRect(QPoint(0, 0), bitmap.size() * factor);
    QVERIFY(!area.isEmpty());
    if (factor == 1) {
        QCOMPARE(shot.copy(area), bitmap.copy(area));
        return;
    }
    const QSize size = (QSizeF(bitmap.size()) * factor).toSize();
    const QImage rendering =
        factor == 2 || factor == 3
            ? Artwork(QString("%1@%2x.png").arg(picture).arg(int(factor)))
            : Artwork(picture + "@3x.png").scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(rendering.size(), size);
    const double shown = Distance(shot, rendering, area);
    const double nearest = Distance(bitmap.scaled(size), rendering, area);
    const double bilinear =
        Distance(bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), rendering, area);
    qInfo("distance from the rendering: shown %.2f, nearest %.2f, bilinear %.2f", shown, nearest, bilinear);
    QVERIFY2(shown < nearest && shown < bilinear, "the picture is the bitmap blown up");
}

// The face and the sizes window lists draw at 1x, and on a denser screen the
// theme sizes that hold those places' pixels: no more, as X11 carries them all.
// The icon is made once a window is shown.
void TestDensity::window_icon_fits_the_screen() {
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const qreal factor = Factor();
    QList<QSize> sizes;
    for (int size : {29, 16, 22, 24, 32, 48, 64}) sizes << QSize(size, size);
    if (factor > 1) sizes << QSize(128, 128);
    if (factor > 2) sizes << QSize(256, 256);
    QTRY_COMPARE(QApplication::windowIcon().availableSizes(), sizes);
}

WINDOW_TEST_MAIN(TestDensity)

#include "test_density.moc"
