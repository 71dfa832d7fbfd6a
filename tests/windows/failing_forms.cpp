// Stands in for the two windows at link time, so the real start-up sequence
// (WinMain) meets a main window whose construction fails.
#include <QCloseEvent>

#include "Exception.h"
#include "Unit1.h"
#include "Unit3.h"

TForm1* Form1 = nullptr;
TForm3* Form3 = nullptr;
bool Form3Constructed = false;

TForm1::TForm1(dice::Clock) { throw Exception("The main window could not be built"); }

TForm3::TForm3() { Form3Constructed = true; }

void TForm3::closeEvent(QCloseEvent* event) { event->ignore(); }
