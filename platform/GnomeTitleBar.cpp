/*
 * Turns a button layout string and window flags into a title bar, its hit areas and the painted
 * frame around a window. ButtonsFor picks the buttons, Arrange places them and the title, and the
 * resulting Arrangement feeds both ButtonAt and Paint, so clicks and drawing agree. Nothing is
 * kept between calls: the caller holds the Arrangement and needs a new one when width, title, font
 * or buttons change. Arrangement coordinates start at the bar's top-left corner, while Paint works
 * from the corner of the whole surface, shadow included.
 */
#include "GnomeTitleBar.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace GnomeTitleBar {

namespace {

bool Has(Qt::WindowFlags flags, Button button) {
    // A window that customises nothing gets what Qt gives every window.
    if (!(flags & Qt::CustomizeWindowHint)) return true;
    switch (button) {
        case Button::Minimize:
            return flags & Qt::WindowMinimizeButtonHint;
        case Button::Maximize:
            return flags & Qt::WindowMaximizeButtonHint;
        case Button::Close:
            return flags & Qt::WindowCloseButtonHint;
    }
    return false;
}

// Keeps the order of the names. `taken` is shared by both sides, so a button named twice appears
// once, at its first place; the left side is read first and wins.
QList<Button> Side(const QString& names, Qt::WindowFlags flags, QList<Button>& taken) {
    QList<Button> side;
    for (const QString& name : names.split(',', Qt::SkipEmptyParts)) {
        std::optional<Button> button;
        const QString bare = name.trimmed();
        if (bare == QLatin1String("close"))
            button = Button::Close;
        else if (bare == QLatin1String("minimize"))
            button = Button::Minimize;
        else if (bare == QLatin1String("maximize"))
            button = Button::Maximize;
        // The menu, the icon and spacers are not drawn: the windows have no menu.
        if (!button || taken.contains(*button) || !Has(flags, *button)) continue;
        taken << *button;
        side << *button;
    }
    return side;
}

// Apart from the background these may be translucent and blend with what is already painted, so
// the order of painting matters.
struct Colors {
    QColor background, foreground, shade, outline, shadow;
};

// Adwaita's header bar, focused and in the backdrop.
Colors ColorsFor(const Look& look) {
    if (look.dark)
        return {look.active ? QColor(0x2e, 0x2e, 0x32) : QColor(0x22, 0x22, 0x26),
                look.active ? QColor(255, 255, 255) : QColor(255, 255, 255, 128), QColor(0, 0, 6, 92),
                QColor(0, 0, 0, 190), QColor(0, 0, 0, look.active ? 130 : 80)};
    return {look.active ? QColor(255, 255, 255) : QColor(0xfa, 0xfa, 0xfb),
            look.active ? QColor(0, 0, 6, 204) : QColor(0, 0, 6, 102), QColor(0, 0, 6, 31),
            QColor(0, 0, 6, 59), QColor(0, 0, 0, look.active ? 70 : 40)};
}

// Only the top corners are round; the bottom ones stay square to meet the client area. Qt's angles
// run counter-clockwise from three o'clock, so 180 with a sweep of -90 goes from the left edge up
// to the top.
QPainterPath TopRounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + radius);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(rect.right() - radius, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * radius, rect.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

// A soft shadow from rings of growing rounded rectangles, densest at the window's edge, a little lower.
void PaintShadow(QPainter& painter, const QRectF& window, const QColor& color) {
    painter.setPen(Qt::NoPen);
    // Each rectangle is filled, not just its rim, so the layers add up towards the window. The
    // outermost (i = 24) has nearness 0 and is invisible; the innermost has 23/24. The factor 2 /
    // kShadow makes the alphas sum to about 0.96 of the colour's own.
    for (int i = kShadow; i >= 1; --i) {
        QColor ring = color;
        const float nearness = 1.0f - float(i) / kShadow;
        ring.setAlphaF(color.alphaF() * 2 * nearness / kShadow);
        painter.setBrush(ring);
        const QRectF grown = window.adjusted(-i, -i + 3, i, i).adjusted(0, 0, 0, -2);
        painter.drawRoundedRect(grown, kCornerRadius + i, kCornerRadius + i);
    }
}

// Leaves its own pen and brush set on the painter, so the caller must set both again before its
// next shape.
void PaintIcon(QPainter& painter, Button button, const QRectF& circle, const QColor& color) {
    const QPointF c = circle.center();
    QPen pen(color, 1.5, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (button) {
        case Button::Close:
            painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
            painter.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
            break;
        case Button::Minimize:
            painter.drawLine(c + QPointF(-4, 3.25), c + QPointF(4, 3.25));
            break;
        case Button::Maximize:
            painter.drawRoundedRect(QRectF(c - QPointF(4, 4), QSizeF(8, 8)), 1.5, 1.5);
            break;
    }
}

}  // namespace

Buttons ButtonsFor(const QString& layout, Qt::WindowFlags flags) {
    const qsizetype colon = layout.indexOf(':');
    QList<Button> taken;
    Buttons buttons;
    // Without a colon the whole string describes the left side.
    buttons.left = Side(layout.left(colon < 0 ? layout.size() : colon), flags, taken);
    if (colon >= 0) {
        buttons.right = Side(layout.mid(colon + 1), flags, taken);
        // The layout reads left to right, but the right side is stored outer first:
        // ":minimize,close" gives close, then minimize.
        std::reverse(buttons.right.begin(), buttons.right.end());
    }
    return buttons;
}

Arrangement Arrange(const Buttons& buttons, qreal width, const QString& title, const QFont& font) {
    Arrangement arrangement;
    const qreal top = (kHeight - kCircle) / 2;
    const auto nth = [](qsizetype i) { return kPitch * static_cast<qreal>(i); };
    for (qsizetype i = 0; i < buttons.left.size(); ++i)
        arrangement.buttons << Placed{buttons.left[i], QRectF(kEdge + nth(i), top, kCircle, kCircle)};
    for (qsizetype i = 0; i < buttons.right.size(); ++i)
        arrangement.buttons << Placed{buttons.right[i],
                                      QRectF(width - kEdge - kCircle - nth(i), top, kCircle, kCircle)};

    // With no buttons on a side, the title's room starts at the bar's own edge, less the gap.
    const qreal leftEnd = buttons.left.isEmpty() ? 0 : kEdge + nth(buttons.left.size() - 1) + kCircle;
    const qreal rightStart =
        buttons.right.isEmpty() ? width : width - kEdge - nth(buttons.right.size() - 1) - kCircle;
    const qreal from = leftEnd + kTitleGap, to = rightStart - kTitleGap;
    const QFontMetricsF metrics(font);
    const qreal whole = metrics.horizontalAdvance(title);
    // This test also guarantees that the lower bound of the clamp does not exceed the upper. On a
    // bar 400 wide with one button on the right, the title may use 12 to 353: a text 100 wide
    // starts at 150, one 330 wide is pushed from 35 to 23.
    if (whole <= to - from) {
        // Centred on the whole bar, as GNOME centres it, unless a side's buttons are in the way.
        const qreal left = std::clamp((width - whole) / 2, from, to - whole);
        arrangement.title = QRectF(left, 0, whole, kHeight);
        arrangement.shownTitle = title;
    } else {
        // On a very narrow bar `to` can fall left of `from`; the width then stays 0 instead of
        // going negative.
        arrangement.title = QRectF(from, 0, std::max<qreal>(0, to - from), kHeight);
        arrangement.shownTitle = metrics.elidedText(title, Qt::ElideRight, arrangement.title.width());
    }
    return arrangement;
}

// The point is in the bar's coordinates, without the shadow. The padding is 5, so neighbouring
// cells meet without a gap; on a shared edge the button earlier in the list wins.
std::optional<Button> ButtonAt(const Arrangement& arrangement, const QPointF& point) {
    for (const Placed& placed : arrangement.buttons) {
        // The whole cell around the circle takes the click, as GNOME's buttons do.
        const qreal pad = (kPitch - kCircle) / 2;
        if (placed.circle.adjusted(-pad, -pad, pad, pad).contains(point)) return placed.button;
    }
    return std::nullopt;
}

QFont TitleFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setWeight(QFont::Bold);
    return font;
}

QMargins Margins(const QSize& client) {
    // The outer remainder turns 4 into 0 for lengths that already fit. A client 801 wide gives 849
    // with both shadows, so 3 is added, making 852.
    const auto padding = [](int length) { return (4 - length % 4) % 4; };
    return QMargins(kShadow, kShadow + kHeight, kShadow + padding(client.width() + 2 * kShadow),
                    kShadow + padding(client.height() + kHeight + 2 * kShadow));
}

// Needs the same font that Arrange measured with, or the title no longer fits its box.
void Paint(QPainter& painter, const QSize& client, const Arrangement& arrangement, const QFont& font,
           const Look& look) {
    const Colors colors = ColorsFor(look);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Qt rounds a client area whose size makes no whole number of device
    // pixels to the nearest: the frame ends where it does, with no column
    // half covered or left bare under the bar.
    const qreal ratio = painter.device()->devicePixelRatioF();
    // At ratio 1.5 a client 801 wide ends at 825 * 1.5 = 1237.5 device pixels, rounded to 1238, so
    // the window is painted 801.33 wide.
    const auto onPixel = [ratio](qreal edge) { return std::round(edge * ratio) / ratio; };
    const QRectF window(kShadow, kShadow, onPixel(kShadow + client.width()) - kShadow,
                        onPixel(kShadow + kHeight + client.height()) - kShadow);
    // Comes first because its fills also cover the window's inside, where the bar is then painted
    // over them.
    PaintShadow(painter, window, colors.shadow);

    // The outline just outside the window, as GNOME's frames have.
    painter.setPen(QPen(colors.outline, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel out, the one-pixel pen covers just the strip beyond the window's edge.
    painter.drawPath(TopRounded(window.adjusted(-0.5, -0.5, 0.5, 0.5), kCornerRadius + 0.5));

    const QRectF bar(kShadow, kShadow, window.width(), kHeight);
    painter.setPen(Qt::NoPen);
    painter.fillPath(TopRounded(bar, kCornerRadius), colors.background);
    // The shade under the bar: one device pixel (two from scale 2 on), on whole pixels.
    const qreal shade = std::max(1.0, std::floor(ratio)) / ratio;
    painter.fillRect(QRectF(bar.left(), bar.bottom() - shade, bar.width(), shade), colors.shade);

    // From here on the arrangement's coordinates apply; restore() undoes the shift.
    painter.translate(bar.topLeft());
    for (const Placed& placed : arrangement.buttons) {
        QColor circle = colors.foreground;
        // Pressed wins over hovered, and an empty optional matches no button. setAlphaF replaces
        // the foreground's own alpha, so an inactive window needs the factor 0.6 to fade its
        // circles too.
        const float strength = look.pressed == placed.button   ? 0.3f
                               : look.hovered == placed.button ? 0.15f
                                                               : 0.1f;
        circle.setAlphaF(strength * (look.active ? 1.0f : 0.6f));
        painter.setPen(Qt::NoPen);
        painter.setBrush(circle);
        painter.drawEllipse(placed.circle);
        PaintIcon(painter, placed.button, placed.circle, colors.foreground);
    }
    painter.setPen(colors.foreground);
    painter.setFont(font);
    painter.drawText(arrangement.title, Qt::AlignCenter | Qt::TextSingleLine, arrangement.shownTitle);
    painter.restore();
}

}  // namespace GnomeTitleBar
