#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before the application object
// exists, so --help and --version answer without a display.
struct CommandLine {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    QString output;   // for Help and Version, on standard output
    QString ignored;  // one line naming what was ignored, for standard error; empty when nothing was
};

// Parses the arguments (the program's name first). Qt's own options, such as
// -platform, -display, -style and -reverse, are accepted and left for Qt;
// anything else is ignored, so a launcher that adds an argument still opens
// the window.
CommandLine ParseCommandLine(const QStringList& arguments);
