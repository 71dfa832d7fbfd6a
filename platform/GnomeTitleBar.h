#pragma once

#include <QFont>
#include <QList>
#include <QMargins>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

// The title bar that GNOME's own programs draw for themselves on Wayland
// (Adwaita's header bar): which buttons, where, the title, and the drawing.
// Plain Qt, so that it is tested without a compositor.
namespace GnomeTitleBar {

enum class Button { Minimize, Maximize, Close };

// Logical pixels, as GNOME draws them at scale 1. The shadow and the bar are
// multiples of 4, so the content starts on a whole pixel at a scale of 1.25,
// 1.5 or 1.75 too.
constexpr int kShadow = 24;
constexpr int kHeight = 48;
constexpr int kCornerRadius = 12;
constexpr qreal kCircle = 24;  // the button's round background
constexpr qreal kPitch = 34;   // from one button's centre to the next
constexpr qreal kEdge = 11;    // from the bar's edge to the outer button's circle
constexpr qreal kTitleGap = 12;

// The window's buttons on each side, outer first: those the desktop's layout
// ("appmenu:close", GNOME's button-layout) names and the window has.
struct Buttons {
    QList<Button> left, right;
    bool operator==(const Buttons&) const = default;
};
Buttons ButtonsFor(const QString& layout, Qt::WindowFlags flags);

struct Placed {
    Button button;
    QRectF circle;
};

// Where everything goes on a bar of `width` logical pixels, its top-left at 0,0.
struct Arrangement {
    QList<Placed> buttons;
    QRectF title;        // the title's own box: centred, or pushed aside by the buttons
    QString shownTitle;  // whole, or cut with an ellipsis if nothing else fits
};
Arrangement Arrange(const Buttons& buttons, qreal width, const QString& title, const QFont& font);
std::optional<Button> ButtonAt(const Arrangement& arrangement, const QPointF& point);

struct Look {
    bool dark = false;
    bool active = true;
    std::optional<Button> hovered, pressed;
};

// The font GNOME titles its windows with: the interface font, bold.
QFont TitleFont();

// The frame around a client area of `client` logical pixels: shadow on every
// side, the bar on top. The shadow right and below grows by up to 3 pixels so
// that the whole surface is a multiple of 4: a compositor resamples a buffer
// that falls a fraction of a pixel short of its place, as it otherwise would
// at 1.25 or 1.75.
QMargins Margins(const QSize& client);
// Paints the whole frame of a window whose client area is `client` logical
// pixels, into a device with the window's device pixel ratio.
void Paint(QPainter& painter, const QSize& client, const Arrangement& arrangement, const QFont& font,
           const Look& look);

}  // namespace GnomeTitleBar
