#pragma once

#include <QTest>

#include "ProgramLook.h"
#include "TApplication.h"

// Window suites run under the program's own application object, set up as the
// program sets it up, instead of QTest's plain QApplication.
#define WINDOW_TEST_MAIN(TestClass)                       \
    int main(int argc, char** argv) {                     \
        TApplication application(argc, argv);             \
        application.Initialize();                         \
        ApplyProgramLook(MORVEK_BUILT_FINER_ART);         \
        application.Title = "Morvek Dice Pool Generator"; \
        TestClass tests;                                  \
        return QTest::qExec(&tests, argc, argv);          \
    }
