#pragma once

using HINSTANCE = void*;
using LPSTR = char*;

// Builds the application and runs it; returns the process's exit status.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
