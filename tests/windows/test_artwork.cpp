/*
 * Checks the artwork files in ARTWORK_DIR, mostly against fixed sizes, header fields and pixel
 * values. The header tests read raw bytes through Read and the little-endian helpers, then hand
 * the same bytes or file to Qt's image readers, so both the stored layout and the decoded picture
 * are covered. Two tests get their rows from a slot of the same name ending in _data. The last
 * test builds the main window and measures the contrast of its captions through Luminance. A
 * failing check ends its test function at once, so later reads can rely on earlier checks.
 */
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "TApplication.h"
#include "Unit1.h"
#include "window_test_main.h"

namespace {

// A file that cannot be opened gives an empty array, which the callers' size or content checks
// then report as a failure.
QByteArray Read(const QString& name) {
    QFile file(QStringLiteral(ARTWORK_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// These three readers do no bounds check, so a caller must know that the field lies within d. The
// offset need not be aligned: the BMP size field, for instance, starts at byte 2.
quint32 U32(const QByteArray& d, int at) { return qFromLittleEndian<quint32>(d.constData() + at); }
quint16 U16(const QByteArray& d, int at) { return qFromLittleEndian<quint16>(d.constData() + at); }
qint32 I32(const QByteArray& d, int at) { return qFromLittleEndian<qint32>(d.constData() + at); }

// Turns an sRGB channel from 0 to 255 into linear light from 0 to 1. The short straight part
// covers values up to 10 (10 / 255 = 0.039); from 11 on (0.043) the power curve applies.
double Channel(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1, the range the contrast formula
// expects.
double Luminance(QRgb p) {
    return 0.2126 * Channel(qRed(p)) + 0.7152 * Channel(qGreen(p)) + 0.0722 * Channel(qBlue(p));
}

}  // namespace

class TestArtwork : public QObject {
    Q_OBJECT

private slots:
    void bitmaps_data();
    void bitmaps();
    void dense_renderings_data();
    void dense_renderings();
    void icon_is_opaque_greys();
    void desktop_icon_sizes();
    void white_captions_readable_over_vault();
};

void TestArtwork::bitmaps_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("paletteSize");
    QTest::addColumn<int>("bytes");
    // The byte count is headers, palette and rows: 14 + 40 + 4 * 256 + 480 * 300 = 145078. A row
    // of 480 bytes is already a multiple of four, so it has no padding.
    QTest::newRow("vault") << "vault.bmp" << 480 << 300 << 8 << 256 << 145078;
    // Without a palette this is 54 + 320 * 240 * 3 = 230454, again with unpadded rows.
    QTest::newRow("portrait") << "portrait.bmp" << 320 << 240 << 24 << 0 << 230454;
}

void TestArtwork::bitmaps() {
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bits);
    QFETCH(int, paletteSize);
    QFETCH(int, bytes);

    const QByteArray d = Read(file);
    // This comes first because the fixed offsets read below are within range only when the file
    // has its full length.
    QCOMPARE(d.size(), bytes);
    QCOMPARE(d.left(2), QByteArray("BM"));
    QCOMPARE(U32(d, 2), quint32(bytes));
    QCOMPARE(U32(d, 14), 40u);  // BITMAPINFOHEADER
    QCOMPARE(I32(d, 18), width);
    // The height is signed, and a positive value means rows stored bottom up; a top-down file
    // would hold -300 here and fail.
    QCOMPARE(I32(d, 22), height);
    QCOMPARE(U16(d, 28), quint16(bits));
    QCOMPARE(U32(d, 30), 0u);  // BI_RGB: uncompressed
    // A count of zero in an 8-bit bitmap stands for the full 256 colours, so both ways of writing
    // it are accepted. With 24 bits zero simply means no palette.
    const quint32 colours = U32(d, 46);
    QCOMPARE(int(bits == 8 && colours == 0 ? 256 : colours), paletteSize);
    QCOMPARE(U32(d, 10), quint32(14 + 40 + 4 * paletteSize));  // pixels follow the palette

    const QImage image = QImage::fromData(d, "BMP");
    QCOMPARE(image.size(), QSize(width, height));
}

void TestArtwork::dense_renderings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("bitmap");
    QTest::addColumn<int>("scale");
    QTest::newRow("vault@2x") << "vault@2x.png"
                              << "vault.bmp" << 2;
    QTest::newRow("vault@3x") << "vault@3x.png"
                              << "vault.bmp" << 3;
    QTest::newRow("portrait@2x") << "portrait@2x.png"
                                 << "portrait.bmp" << 2;
    QTest::newRow("portrait@3x") << "portrait@3x.png"
                                 << "portrait.bmp" << 3;
}

// The picture of the bitmap, finer: an 8-bit RGB PNG of scale times the size
// whose colours are not cut down to a palette.
void TestArtwork::dense_renderings() {
    QFETCH(QString, file);
    QFETCH(QString, bitmap);
    QFETCH(int, scale);

    const QByteArray d = Read(file);
    QCOMPARE(d.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    QCOMPARE(d.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(quint8(d[24]), quint8(8));  // bits per channel
    QCOMPARE(quint8(d[25]), quint8(2));  // RGB, no alpha, no palette

    const QImage small = QImage::fromData(Read(bitmap), "BMP").convertToFormat(QImage::Format_RGB32);
    // The file is opened by name rather than decoded from d, since Qt takes the pixel ratio from
    // the name and bare bytes carry none.
    QImageReader reader(QStringLiteral(ARTWORK_DIR "/") + file, "png");
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), small.size() * scale);
    QCOMPARE(image.devicePixelRatio(), qreal(scale));  // from the "@Nx" in its name
    QCOMPARE(image.deviceIndependentSize(), QSizeF(small.size()));

    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    // More than 256 distinct colours cannot come from an 8-bit palette, so a mere enlargement of
    // vault.bmp fails here.
    QVERIFY2(colours.size() > 256, qPrintable(QString("%1 colours").arg(colours.size())));

    // Brought down to the bitmap's size it is the bitmap's picture, give or
    // take the bitmap's dithering.
    const QImage down = image.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QRgb a = down.pixel(x, y), b = small.pixel(x, y);
            difference +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    // Averages over pixels and the three channels, on the 0 to 255 scale: every channel off by 3
    // gives 3 and passes, every channel off by 4 fails.
    difference /= 3.0 * small.width() * small.height();
    QVERIFY2(difference < 4, qPrintable(QString("mean difference %1").arg(difference)));
}

void TestArtwork::icon_is_opaque_greys() {
    const QByteArray d = Read("mainicon.ico");
    // 22 bytes are the 6-byte icon header plus one 16-byte directory entry, which holds the fields
    // read next.
    QVERIFY(d.size() > 22);
    QCOMPARE(U16(d, 2), quint16(1));  // icon
    QCOMPARE(U16(d, 4), quint16(1));  // one image
    QCOMPARE(quint8(d[6]), quint8(29));
    QCOMPARE(quint8(d[7]), quint8(29));
    const int at = static_cast<int>(U32(d, 18));
    const int size = static_cast<int>(U32(d, 14));
    // The image data must run exactly to the end of the file, with nothing after it.
    QCOMPARE(at + size, d.size());
    QCOMPARE(I32(d, at + 4), 29);
    QCOMPARE(I32(d, at + 8), 58);  // picture and mask
    QCOMPARE(U16(d, at + 14), quint16(8));
    QCOMPARE(U32(d, at + 16), 0u);

    const int palette = at + 40;
    // Rows are padded to four bytes: 29 pixels of one byte take 32, and 29 mask bits take 4.
    const int xorRow = 32, maskRow = 4;
    const int pixels = palette + 256 * 4;
    const int mask = pixels + xorRow * 29;
    QCOMPARE(mask + maskRow * 29, d.size());
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 29; ++x) {
            // The index goes through quint8 because a plain char may be signed, and indices above
            // 127 would then point before the palette. Only palette entries that some pixel uses
            // are checked.
            const int i = quint8(d[pixels + y * xorRow + x]);
            const char* c = d.constData() + palette + 4 * i;
            QVERIFY2(c[0] == c[1] && c[1] == c[2], "a pixel uses a colour that is not grey");
        }
    }
    // A zero mask bit leaves its pixel opaque, so the whole mask, padding included, must be zero.
    for (int i = mask; i < d.size(); ++i) QCOMPARE(quint8(d[i]), quint8(0));

    // The face sits on a light-grey square: the corners are 192 grey.
    const QImage icon = QImage::fromData(d, "ICO");
    QCOMPARE(icon.size(), QSize(29, 29));
    QCOMPARE(icon.pixel(0, 0), qRgb(192, 192, 192));
    QCOMPARE(icon.pixel(28, 28), qRgb(192, 192, 192));
}

void TestArtwork::desktop_icon_sizes() {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage image(QStringLiteral(ARTWORK_DIR "/icons/%1.png").arg(size));
        // A missing or unreadable file gives a null image of size 0 x 0 and fails here too.
        QCOMPARE(image.size(), QSize(size, size));
    }
    QVERIFY(Read("icons/scalable.svg").contains("<svg"));

    // The window's icon file holds the same pictures: the 29-pixel face as the
    // 8-bit icon shows it, then the PNGs of the sizes drawn at 1x.
    const auto argb = [](const QString& file, int index) {
        QImageReader reader(QStringLiteral(ARTWORK_DIR "/") + file);
        // Index 0 is read without a jump, so the same lambda serves the single-image PNG files.
        // Converting to one format matters because QImage's comparison also looks at the format.
        if (index > 0 && !reader.jumpToImage(index)) return QImage();
        return reader.read().convertToFormat(QImage::Format_ARGB32);
    };
    // Seven is the face plus the six sizes in the loop below, whose order must match the order in
    // the file.
    QCOMPARE(QImageReader(QStringLiteral(ARTWORK_DIR "/icons/window.ico"), "ico").imageCount(), 7);
    const QImage face = argb("icons/window.ico", 0);
    QCOMPARE(face.size(), QSize(29, 29));
    QCOMPARE(face, argb("mainicon.ico", 0));
    int index = 1;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        const QImage image = argb("icons/window.ico", index++);
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image, argb(QStringLiteral("icons/%1.png").arg(size), 0));
    }
}

// White text must reach 4.5:1 against the brightest tenth of the picture behind
// each caption, with every caption at its widest ("Botch!" for the tally).
void TestArtwork::white_captions_readable_over_vault() {
    TForm1 form;
    form.show();
    form.LabelSuccess->SetCaptionText("Botch!");
    for (auto* label : form.Pool->DieLabels) label->SetCaptionText("0");
    const QImage picture = form.Image1->Picture().toImage();
    QCOMPARE(picture.size(), QSize(480, 300));

    for (TLabel* label : form.findChildren<TLabel*>()) {
        // Clipping to the picture keeps pixel() within bounds when a label reaches past its edge.
        const QRect area = label->geometry() & picture.rect();
        QVERIFY(!area.isEmpty());
        std::vector<double> lum;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) lum.push_back(Luminance(picture.pixel(x, y)));
        std::sort(lum.begin(), lum.end(), std::greater<>());
        // At least one pixel is averaged even for an area of fewer than ten, which avoids dividing
        // by zero.
        const std::size_t tenth = std::max<std::size_t>(1, lum.size() / 10);
        double brightest = 0;
        for (std::size_t i = 0; i < tenth; ++i) brightest += lum[i];
        brightest /= static_cast<double>(tenth);
        // White has luminance 1, so the numerator is 1 + 0.05. A ratio of 4.5 allows a background
        // luminance of at most about 0.183.
        const double ratio = 1.05 / (brightest + 0.05);
        qInfo("%s %.2f", qPrintable(label->objectName()), ratio);
        QVERIFY2(ratio >= 4.5, qPrintable(QString("%1: contrast %2:1").arg(label->objectName()).arg(ratio)));
    }
}

WINDOW_TEST_MAIN(TestArtwork)

#include "test_artwork.moc"
