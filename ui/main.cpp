#include <QGuiApplication>

#include "TApplication.h"
#include "WinMain.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry (Wayland uses it as the app id).
    QGuiApplication::setDesktopFileName("org.morvek.DicePoolGenerator");
    return WinMain(nullptr, nullptr, nullptr, 0);
}
