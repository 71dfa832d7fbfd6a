#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before the application object
// exists, so --help and --version answer without a display.
struct CommandLine {
    enum class Action { Run, Help, Version, Fail };
    Action action = Action::Run;
    QString output;  // what to print: on standard output for Help and Version, on standard error for Fail
};

// Parses the arguments (the program's name first). Qt's own options, such as
// -platform, -display, -style and -reverse, are accepted and left for Qt.
CommandLine ParseCommandLine(const QStringList& arguments);
