#pragma once

#include <QString>

// The program's own look, set once the application object exists and before
// any window: the faces its layouts name, where the desktop lacks them, its
// window icon (made once the first window shows), and, where a screen is
// dense, the pictures' finer renderings from the file named (a resource file,
// as Qt's rcc writes it).
void ApplyProgramLook(const QString& finerArt);
