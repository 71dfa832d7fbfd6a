#include "GnomeDesktopSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kWm = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");

// Read wraps the value in one variant more than ReadOne.
QVariant Unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

GnomeDesktopSettings& GnomeDesktopSettings::Instance() {
    static GnomeDesktopSettings* settings = new GnomeDesktopSettings;
    return *settings;
}

GnomeDesktopSettings::GnomeDesktopSettings() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    // Asked without waiting: a portal that is slow to start holds up no window.
    read(kWm, QStringLiteral("button-layout"));
    read(kAppearance, QStringLiteral("color-scheme"));
}

void GnomeDesktopSettings::read(const QString& group, const QString& key, bool older) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, kInterface, older ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    call << group << key;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [=, this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            take(group, key, Unwrapped(reply.arguments().constFirst()));
        else if (!older && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            read(group, key, true);  // a portal from before ReadOne
    });
}

void GnomeDesktopSettings::settingChanged(const QString& group, const QString& key,
                                          const QDBusVariant& value) {
    take(group, key, Unwrapped(value.variant()));
}

void GnomeDesktopSettings::take(const QString& group, const QString& key, const QVariant& value) {
    if (group == kWm && key == QLatin1String("button-layout") &&
        value.metaType() == QMetaType::fromType<QString>()) {
        m_buttonLayout = value.toString();
    } else if (group == kAppearance && key == QLatin1String("color-scheme")) {
        m_dark = value.toUInt() == 1;  // 1: prefers dark; 0 and 2 are light
    } else {
        return;
    }
    emit changed();
}
