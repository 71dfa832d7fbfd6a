#include "GnomeDecoration.h"

#include <QtWaylandClient/private/qwaylanddisplay_p.h>
#include <QtWaylandClient/private/qwaylandshellsurface_p.h>
#include <QtWaylandClient/private/qwaylandwindow_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <wayland-client-protocol.h>

#include <QGuiApplication>
#include <QPainter>

#include "GnomeDesktopSettings.h"

using namespace GnomeTitleBar;

GnomeDecoration::GnomeDecoration() {
    connect(&GnomeDesktopSettings::Instance(), &GnomeDesktopSettings::changed, this,
            &GnomeDecoration::repaint);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &GnomeDecoration::repaint);
}

QMargins GnomeDecoration::margins(MarginsType type) const {
    const QMargins full = Margins(window()->size());
    switch (type) {
        case ShadowsOnly:
            return full - QMargins(0, kHeight, 0, 0);
        case ShadowsExcluded:
            return QMargins(0, kHeight, 0, 0);
        case Full:
            break;
    }
    return full;
}

QSize GnomeDecoration::client() const {
    return waylandWindow()->windowContentGeometry().size() - QSize(0, kHeight);
}

Arrangement GnomeDecoration::arrangement() const {
    const Buttons buttons = ButtonsFor(GnomeDesktopSettings::Instance().buttonLayout(), window()->flags());
    return Arrange(buttons, client().width(), window()->title(), m_font);
}

void GnomeDecoration::paint(QPaintDevice* device) {
    QPainter painter(device);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(), waylandWindow()->surfaceSize()), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const Look look{GnomeDesktopSettings::Instance().dark(), window()->isActive(), m_hovered, m_pressed};
    GnomeTitleBar::Paint(painter, client(), arrangement(), m_font, look);
    limitInput();
}

// The shadow takes no clicks: they go to what is under it. The window cannot
// be resized, so no border around it takes them either. Set as the frame is
// painted, the region goes to the compositor with the same frame; again for
// each new surface, as a window hidden and shown again gets.
void GnomeDecoration::limitInput() {
    const QSize size = waylandWindow()->surfaceSize();
    wl_surface* surface = waylandWindow()->wlSurface();
    if (!surface || (size == m_inputFor && surface == m_inputOn)) return;
    m_inputFor = size;
    m_inputOn = surface;
    const QRegion window(QRect(QPoint(kShadow, kShadow), size.shrunkBy(margins(ShadowsOnly))));
    wl_region* region = waylandWindow()->display()->createRegion(window);
    wl_surface_set_input_region(surface, region);
    wl_region_destroy(region);
}

void GnomeDecoration::repaint() {
    update();
    // The frame is painted with the window's next frame; a widget window
    // paints none for an update request alone, so it is told all shows anew.
    QWindowSystemInterface::handleExposeEvent(window(), QRect(QPoint(), window()->size()));
}

void GnomeDecoration::press(Button button) {
    switch (button) {
        case Button::Close:
            QWindowSystemInterface::handleCloseEvent(window());
            break;
        case Button::Minimize:
            window()->setWindowState(Qt::WindowMinimized);
            break;
        case Button::Maximize:
            window()->setWindowStates(window()->windowStates() ^ Qt::WindowMaximized);
            break;
    }
}

bool GnomeDecoration::handleMouse(QtWaylandClient::QWaylandInputDevice* device, const QPointF& local,
                                  const QPointF&, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
    const QPointF at = local - QPointF(kShadow, kShadow);
    const bool inBar = QRectF(0, 0, client().width(), kHeight).contains(at);
    const std::optional<Button> over = inBar ? ButtonAt(arrangement(), at) : std::nullopt;
    if (over != m_hovered) {
        m_hovered = over;
        repaint();
    }
    if (isLeftClicked(buttons)) {
        if (over) {
            m_pressed = over;
            repaint();
        } else if (inBar) {
            // Dragged by the bar; a double-click does nothing, the windows never maximise.
            startMove(device, buttons);
        }
    } else if (isLeftReleased(buttons)) {
        const std::optional<Button> pressed = m_pressed;
        m_pressed.reset();
        repaint();
        if (pressed && pressed == over) press(*pressed);
    } else if (isRightClicked(buttons) && inBar && !over) {
        showWindowMenu(device);
    }
    setMouseButtons(buttons);
    return inBar;
}

bool GnomeDecoration::handleTouch(QtWaylandClient::QWaylandInputDevice* device, const QPointF& local,
                                  const QPointF&, QEventPoint::State state, Qt::KeyboardModifiers) {
    const QPointF at = local - QPointF(kShadow, kShadow);
    if (state != QEventPoint::Pressed || !QRectF(0, 0, client().width(), kHeight).contains(at)) return false;
    if (const std::optional<Button> over = ButtonAt(arrangement(), at))
        press(*over);
    else if (waylandWindow()->shellSurface())
        waylandWindow()->shellSurface()->move(device);
    return true;
}
