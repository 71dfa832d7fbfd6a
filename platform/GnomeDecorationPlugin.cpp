#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

#include "GnomeDecoration.h"

// Qt's Wayland platform finds the decoration by its key, in the plugin folder the program adds.
class GnomeDecorationPlugin : public QtWaylandClient::QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "GnomeDecoration.json")

public:
    QtWaylandClient::QWaylandAbstractDecoration* create(const QString&, const QStringList&) override {
        return new GnomeDecoration;
    }
};

#include "GnomeDecorationPlugin.moc"
