#include "ProgramLook.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImageReader>

void ApplyProgramLook() {
    // The layouts ask for these faces by name; most Linux desktops lack them.
    QFont::insertSubstitutions("Lucida Blackletter", {"Blankenburg_UNZ1A", "Gamaliel", "DejaVu Serif"});
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});

    // Read in its known format: QIcon::addFile would probe every image plugin.
    QIcon icon;
    QImageReader reader(QStringLiteral(":/icons/window.ico"), "ico");
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i)
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}
