#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Held while the application object connects to the display. When no
// platform plugin can start, Qt aborts with advice to reinstall; this says in
// one or two plain lines what is missing instead, and ends the process with
// status 1. What Qt says while it starts is held back until the start
// succeeds, then passed on; every other fatal message goes on as before.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(QString program);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QString program_;
    QtMessageHandler previous_ = nullptr;
    struct Held {
        QtMsgType type;
        QString category, message;
    };
    QList<Held> held_;
};

// The lines printed when the platform could not start, from the platform
// messages Qt gave on the way, Qt's fatal message and the environment.
QString PlatformFailureText(const QString& program, const QStringList& platformMessages,
                            const QString& fatalMessage, const QByteArray& waylandDisplay);
