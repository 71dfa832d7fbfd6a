#pragma once

#include <QObject>
#include <QString>

class QDBusVariant;

// What GNOME says about window frames, through the desktop portal's settings,
// and told again whenever it changes: the button layout and the colour scheme.
// Until the portal answers, or where there is none, GNOME's defaults.
class GnomeDesktopSettings : public QObject {
    Q_OBJECT

public:
    static GnomeDesktopSettings& Instance();

    QString buttonLayout() const { return m_buttonLayout; }
    bool dark() const { return m_dark; }

signals:
    void changed();

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    GnomeDesktopSettings();
    void read(const QString& group, const QString& key, bool older = false);
    void take(const QString& group, const QString& key, const QVariant& value);

    QString m_buttonLayout = QStringLiteral("appmenu:close");
    bool m_dark = false;
};
