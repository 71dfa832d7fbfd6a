#include "WinMain.h"

#include "TApplication.h"
#include "Unit1.h"
#include "Unit3.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->Title = "Morvek Dice Pool Generator";
        Application->CreateForm(&Form1);
        Application->CreateForm(&Form3);
        // Qt 6.11 ends the loop with status 1 when the display goes, where
        // older Qt exits the process itself: either way the status is kept.
        return Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
        return 1;  // so a launcher or script can tell the program never started
    }
}
