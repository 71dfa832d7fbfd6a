#pragma once

// The program's own look, set once the application object exists and before
// any window: the faces its layouts name, where the desktop lacks them, and
// its window icon.
void ApplyProgramLook();
