#include "TApplication.h"
#include "WinMain.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    return WinMain(nullptr, nullptr, nullptr, 0);
}
