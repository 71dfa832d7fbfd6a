// The empty floor for start-up: the least Qt Widgets program that opens one
// empty window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Empty floor");
    window.setFixedSize(473, 297);
    window.show();
    return app.exec();
}
