// The content floor for start-up: a plain Qt window with exactly the main
// window's content, written the obvious way: the picture, fourteen labels in
// the blackletter face, two lists and four buttons.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

// The installed faces by name, as a plain program for this machine would ask:
// a family that is not installed costs Qt a search of every fallback.
QFont Blackletter(int pixels) {
    QFont font;
    font.setFamilies({"Blankenburg_UNZ1A", "Gamaliel", "DejaVu Serif"});
    font.setPixelSize(pixels);
    return font;
}

void AddLabel(QWidget* window, const QString& text, int x, int y, int pixels) {
    auto* label = new QLabel(text, window);
    label->setFont(Blackletter(pixels));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->move(x, y);
    label->adjustSize();
}

void AddList(QWidget* window, int x, int y, int lowest, const QString& shown) {
    auto* list = new QComboBox(window);
    list->setFont(Blackletter(17));
    for (int i = 10; i >= lowest; --i) list->addItem(QString::number(i));
    list->setCurrentText(shown);
    list->setGeometry(x, y, 49, 29);
}

void AddButton(QWidget* window, const QString& text, int x, int y, int width) {
    auto* button = new QPushButton(text, window);
    button->setFont(Blackletter(17));
    button->setGeometry(x, y, width, 25);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle("Content floor");
    window.setFixedSize(473, 297);
    auto* picture = new QLabel(&window);
    // On a dense screen the obvious program shows the finer picture, as this one does.
    QPixmap backdrop(":/vault.bmp");
    if (window.devicePixelRatioF() > 1) {
        backdrop.load(":/vault@2x.png");
        backdrop.setDevicePixelRatio(2);
    }
    picture->setPixmap(backdrop);
    picture->setGeometry(0, 0, 477, 297);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const int faceLeft[] = {16, 56, 104, 152, 200, 248, 296, 344, 392, 432};
    for (int x : faceLeft) AddLabel(&window, "  ", x, 0, 30);
    AddLabel(&window, "Difficulty", 16, 160, 23);
    AddLabel(&window, "Successes", 16, 64, 27);
    AddLabel(&window, "0", 152, 56, 33);
    AddLabel(&window, "Dice", 16, 112, 23);
    AddButton(&window, "Roll", 352, 120, 113);
    AddButton(&window, "ReRoll Tens", 352, 168, 113);
    AddButton(&window, "Quit", 368, 256, 81);
    AddButton(&window, "Info", 24, 256, 75);
    AddList(&window, 144, 112, 1, "10");
    AddList(&window, 144, 160, 2, "4");
    window.show();
    return app.exec();
}
