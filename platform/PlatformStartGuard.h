#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Held while the application object connects to the display. A fatal message
// from Qt in that time means no platform could start: instead of Qt's abort,
// which advises reinstalling, this prints what the program can tell of the
// cause, then what Qt said, and ends the process with status 1. What Qt says
// while it starts is held back until the start succeeds, then passed on.
class PlatformStartGuard {
public:
    PlatformStartGuard(QString program, int argc, char** argv);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QString program_;
    QStringList arguments_;  // as given: Qt takes its own options out of argv while it starts
    QtMessageHandler previous_ = nullptr;
    struct Held {
        QtMsgType type;
        QString category, message;
        QString line;  // as Qt would have printed it
    };
    QList<Held> held_;
};

// What the program knows when the platform could not start.
struct PlatformFailure {
    QStringList arguments;  // the command line, the program's name first
    QProcessEnvironment environment;
    QStringList installed;  // the platform plugins found
    QStringList said;       // what Qt said on the way, line by line as it would have printed it
    QString fatal;          // Qt's fatal message, as it would have printed it
};

// The lines printed when the platform could not start: the program's own
// reason in one or two lines, then what Qt said.
QString PlatformFailureText(const QString& program, const PlatformFailure& failure);
