#include "PlatformStartGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

PlatformStartGuard* active = nullptr;  // the message handler has no user data

// The value of one of Qt's own options, read as Qt reads it: -name or --name,
// then the value; the last one given counts.
QString QtOption(const QStringList& arguments, QLatin1String name) {
    QString value;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        QString argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) argument.remove(0, 1);
        if (argument == name) value = arguments[++i];
    }
    return value;
}

// The platforms Qt tries, in its order; options after a colon are the plugin's own.
QStringList TriedPlatforms(const PlatformFailure& failure) {
    QString asked = QtOption(failure.arguments, QLatin1String("-platform"));
    if (asked.isEmpty()) asked = failure.environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    // Left to choose, Qt tries Wayland where a Wayland display is named, then X11.
    if (asked.isEmpty())
        return failure.environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
                   ? QStringList{QStringLiteral("xcb")}
                   : QStringList{QStringLiteral("wayland"), QStringLiteral("xcb")};
    QStringList names;
    for (const QString& entry : asked.split(';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(':', 0, 0).trimmed();
        if (!name.isEmpty()) names << name;
    }
    return names;
}

// The keys of the platform plugins in every folder Qt looks in, read from
// each plugin's metadata without loading it.
QStringList PlatformPlugins(const PlatformFailure& failure) {
    QStringList folders{QtOption(failure.arguments, QLatin1String("-platformpluginpath")),
                        failure.environment.value(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"))};
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QLatin1String("/platforms");
    QStringList keys;
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(file.filePath()).metaData();
            const QJsonObject plugin = metaData.value(QLatin1String("MetaData")).toObject();
            for (const auto& key : plugin.value(QLatin1String("Keys")).toArray()) keys << key.toString();
        }
    }
    keys.sort(Qt::CaseInsensitive);
    keys.removeDuplicates();
    return keys;
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(QString program, int argc, char** argv)
    : program_(std::move(program)) {
    for (int i = 0; i < argc && argv[i]; ++i) arguments_ << QString::fromLocal8Bit(argv[i]);
    active = this;
    previous_ = qInstallMessageHandler(Handle);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(previous_);
    active = nullptr;
    // The start went well: what the platform said on the way is still worth reading.
    for (const Held& held : held_) {
        const QByteArray name = held.category.toLatin1();
        QMessageLogContext context(nullptr, 0, nullptr, name.constData());
        previous_(held.type, context, held.message);
    }
}

void PlatformStartGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    PlatformStartGuard& self = *active;
    if (type != QtFatalMsg) {
        self.held_.append({.type = type,
                           .category = QString::fromLatin1(context.category ? context.category : ""),
                           .message = message,
                           .line = qFormatLogMessage(type, context, message)});
        return;
    }
    // Whatever it says, a fatal message before the platform is up is the platform failing to start.
    PlatformFailure failure;
    failure.arguments = self.arguments_;
    failure.environment = QProcessEnvironment::systemEnvironment();
    failure.installed = PlatformPlugins(failure);
    for (const Held& held : self.held_) failure.said << held.line;
    failure.fatal = qFormatLogMessage(type, context, message);
    std::fputs(PlatformFailureText(self.program_, failure).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // The application object is half built: no exit handler may tear it down.
    std::_Exit(EXIT_FAILURE);
}

// One case after another, as the message reads: no simpler for being split.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
QString PlatformFailureText(const QString& program, const PlatformFailure& failure) {
    const QStringList tried = TriedPlatforms(failure);
    const QString x11 = [&] {
        const QString option = QtOption(failure.arguments, QLatin1String("-display"));
        return option.isEmpty() ? failure.environment.value(QStringLiteral("DISPLAY")) : option;
    }();
    const QString wayland = failure.environment.value(QStringLiteral("WAYLAND_DISPLAY"));

    const auto isX11 = [](const QString& name) {
        return name.compare(QLatin1String("xcb"), Qt::CaseInsensitive) == 0;
    };
    QStringList reasons;
    bool missing = false;
    bool unexplained = false;
    bool display = false;
    for (const QString& name : tried) {
        QString reason;
        if (!failure.installed.contains(name, Qt::CaseInsensitive)) {
            reason = QStringLiteral("the Qt platform plugin \"%1\" is not installed").arg(name);
            missing = true;
        } else if (isX11(name)) {
            reason = x11.isEmpty() ? QStringLiteral("no X11 display is set (DISPLAY is unset)")
                                   : QStringLiteral("could not connect to the X11 display \"%1\"").arg(x11);
            display = true;
        } else if (name.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive)) {
            // Qt's Wayland plugin connects to wayland-0 when none is named.
            reason = QStringLiteral("could not connect to the Wayland display \"%1\"")
                         .arg(wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland);
            display = true;
        } else {
            reason = QStringLiteral("the Qt platform plugin \"%1\" could not start").arg(name);
            unexplained = true;
        }
        if (!reasons.contains(reason)) reasons << reason;
    }

    QString first;
    QString second;
    const bool onlyX11 = !missing && std::ranges::all_of(tried, isX11);
    if (!tried.isEmpty() && onlyX11 && x11.isEmpty() && wayland.isEmpty()) {
        first = QStringLiteral("no X11 or Wayland display was found: DISPLAY and WAYLAND_DISPLAY are unset.");
        second = QStringLiteral("Start it from a desktop session, or set DISPLAY or WAYLAND_DISPLAY.");
    } else {
        first = reasons.isEmpty() ? QStringLiteral("no Qt platform plugin could start.")
                                  : reasons.join(QLatin1String("; ")) + '.';
        if (missing)
            second = QStringLiteral("Installed platform plugins: %1.")
                         .arg(failure.installed.isEmpty() ? QStringLiteral("none")
                                                          : failure.installed.join(QLatin1String(", ")));
        else if (display)
            second =
                QStringLiteral("Check that the display server is running and that this user may use it.");
    }

    QString text = program + QLatin1String(": ") + first + '\n';
    if (!second.isEmpty()) text += second + '\n';
    for (const QString& line : failure.said) text += line + '\n';
    // Where the program cannot name the cause, Qt's own last word may.
    if (unexplained || reasons.isEmpty()) {
        text += failure.fatal;
        if (!text.endsWith('\n')) text += '\n';
    }
    return text;
}
