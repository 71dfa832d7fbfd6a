#include "ProgramLook.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QResource>
#include <QScreen>
#include <QtMath>
#include <algorithm>
#include <cstdio>

namespace {

// Window lists, taskbars and switchers draw a window's own icon at up to 64
// pixels at 1x; desktops that show it larger take the installed theme's icon
// through the desktop entry. Giving only what is drawn keeps the start light:
// X11 carries every size it is given in the window's icon property.
constexpr int kLargestDrawnIcon = 64;

void SetWindowIcon(int density) {
    // The face, then the sizes drawn at 1x. Read in its known format, not
    // detected: QIcon::addFile, or a reader left to detect, loads every image
    // plugin to probe it.
    QIcon icon;
    QImageReader reader(QStringLiteral(":/icons/window.ico"), "ico");
    reader.setAutoDetectImageFormat(false);
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i)
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    // A dense screen draws them at two or three times the pixels: the next
    // size up, shrunk, stays sharp.
    for (int size : {128, 256}) {
        if (size / 2 >= kLargestDrawnIcon * density) break;
        QImageReader larger(QStringLiteral(":/icons/%1.png").arg(size), "png");
        larger.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(larger.read()));
    }
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

// Meets each screen as it comes: the densest so far decides which icon
// sizes the windows carry and whether the finer renderings are read. The icon
// is drawn only once a window is up, so it is made just after the first window
// shows: made before, it held back the first paint (by 4 % on a dense screen).
class DenseScreens : public QObject {
public:
    DenseScreens(QString finerArt, QObject* parent) : QObject(parent), finerArt_(std::move(finerArt)) {}

    void Meet(qreal pixelRatio) {
        const int density = std::max(1, qCeil(pixelRatio));
        if (density <= density_) return;
        if (density > 1 && density_ <= 1 && !QResource::registerResource(finerArt_))
            std::fprintf(stderr, "morvek-dice: the pictures for dense screens are missing: %s\n",
                         qPrintable(finerArt_));
        density_ = density;
        if (shown_) SetWindowIcon(density);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            qApp->removeEventFilter(this);
            shown_ = true;
            // Queued: the window paints first.
            QMetaObject::invokeMethod(
                this, [this] { SetWindowIcon(density_); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString finerArt_;
    int density_ = 0;     // none met yet
    bool shown_ = false;  // a window has been shown
};

}  // namespace

void ApplyProgramLook(const QString& finerArt) {
    // The layouts ask for these faces by name; most Linux desktops lack them.
    QFont::insertSubstitutions("Lucida Blackletter", {"Blankenburg_UNZ1A", "Gamaliel", "DejaVu Serif"});
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});

    // A 1x start never opens the finer renderings; a dense screen, there at
    // the start or plugged in later, has them read and the larger icons made.
    auto* screens = new DenseScreens(finerArt, qApp);
    qreal densest = 1;
    for (const QScreen* screen : QGuiApplication::screens())
        densest = std::max(densest, screen->devicePixelRatio());
    screens->Meet(densest);
    qApp->installEventFilter(screens);
    QObject::connect(qApp, &QGuiApplication::screenAdded, screens,
                     [screens](const QScreen* screen) { screens->Meet(screen->devicePixelRatio()); });
}
