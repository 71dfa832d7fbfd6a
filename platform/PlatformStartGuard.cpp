#include "PlatformStartGuard.h"

#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

PlatformStartGuard* active = nullptr;  // the message handler has no user data

QString Quoted(const QByteArray& value) { return '"' + QString::fromLocal8Bit(value) + '"'; }

QString Captured(const QString& pattern, const QString& text) {
    return QRegularExpression(pattern).match(text).captured(1);
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(QString program) : program_(std::move(program)) {
    active = this;
    previous_ = qInstallMessageHandler(Handle);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(previous_);
    active = nullptr;
    // The start went well: what the platform said on the way is still worth reading.
    for (const auto& [type, category, text] : held_) {
        const QByteArray name = category.toLatin1();
        QMessageLogContext context(nullptr, 0, nullptr, name.constData());
        previous_(type, context, text);
    }
}

void PlatformStartGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    PlatformStartGuard& self = *active;
    if (type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        QStringList said;
        for (const Held& held : self.held_) said << held.message;
        const QString text = PlatformFailureText(self.program_, said, message, qgetenv("WAYLAND_DISPLAY"));
        std::fputs(text.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // The application object is half built: no exit handler may tear it down.
        std::_Exit(EXIT_FAILURE);
    }
    if (type != QtFatalMsg) {
        self.held_.append({type, QString::fromLatin1(context.category ? context.category : ""), message});
        return;
    }
    self.previous_(type, context, message);
}

QString PlatformFailureText(const QString& program, const QStringList& platformMessages,
                            const QString& fatalMessage, const QByteArray& waylandDisplay) {
    const QString said = platformMessages.join('\n');
    const QString available =
        Captured(QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\s*$"), fatalMessage);
    const QString missing =
        Captured(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""), said);
    const bool x11Failed = said.contains(QLatin1String("could not connect to display"));
    const QString x11Name = Captured(QStringLiteral("could not connect to display ([^\\s]+)"), said);
    const bool waylandFailed = said.contains(QLatin1String("Failed to create wl_display"));

    QString first, second;
    if (x11Failed && x11Name.isEmpty() && !waylandFailed && waylandDisplay.isEmpty() && missing.isEmpty()) {
        first = QStringLiteral("no X11 or Wayland display was found: DISPLAY and WAYLAND_DISPLAY are unset.");
        second = QStringLiteral("Start it from a desktop session, or set DISPLAY or WAYLAND_DISPLAY.");
    } else {
        QStringList reasons;
        if (!missing.isEmpty())
            reasons << QStringLiteral("the Qt platform plugin \"%1\" is not installed").arg(missing);
        if (waylandFailed)
            reasons << QStringLiteral("could not connect to the Wayland display %1")
                           .arg(Quoted(waylandDisplay.isEmpty() ? QByteArray("wayland-0") : waylandDisplay));
        if (x11Failed)
            reasons << (x11Name.isEmpty()
                            ? QStringLiteral("no X11 display is set (DISPLAY is unset)")
                            : QStringLiteral("could not connect to the X11 display \"%1\"").arg(x11Name));
        if (reasons.isEmpty()) {
            first = QStringLiteral("no Qt platform plugin could start.");
            if (!platformMessages.isEmpty()) second = platformMessages.first();
        } else {
            first = reasons.join(QLatin1String("; ")) + '.';
            second = !missing.isEmpty() && !available.isEmpty()
                         ? QStringLiteral("Installed platform plugins: %1.").arg(available)
                         : QStringLiteral(
                               "Check that the display server is running and that this user may use it.");
        }
    }
    QString text = program + QLatin1String(": ") + first + '\n';
    if (!second.isEmpty()) text += second + '\n';
    return text;
}
