#pragma once

#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>

#include "GnomeTitleBar.h"

struct wl_surface;

// The program's windows framed natively on GNOME's Wayland, as GNOME's own
// programs frame theirs: only the buttons the window has and the desktop's
// layout names, the whole title, a shadow, at the window's true scale.
class GnomeDecoration : public QtWaylandClient::QWaylandAbstractDecoration {
    Q_OBJECT

public:
    GnomeDecoration();

    QMargins margins(MarginsType type = Full) const override;
    bool handleMouse(QtWaylandClient::QWaylandInputDevice* device, const QPointF& local,
                     const QPointF& global, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers) override;
    bool handleTouch(QtWaylandClient::QWaylandInputDevice* device, const QPointF& local,
                     const QPointF& global, QEventPoint::State state,
                     Qt::KeyboardModifiers modifiers) override;

protected:
    void paint(QPaintDevice* device) override;

private:
    QSize client() const;
    GnomeTitleBar::Arrangement arrangement() const;
    void press(GnomeTitleBar::Button button);
    void repaint();
    void limitInput();

    QFont m_font = GnomeTitleBar::TitleFont();
    std::optional<GnomeTitleBar::Button> m_hovered, m_pressed;
    QSize m_inputFor;
    wl_surface* m_inputOn = nullptr;
};
