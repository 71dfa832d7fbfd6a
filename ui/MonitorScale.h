#pragma once

#include <QList>

// The scale the Wayland compositor named `display` (as in WAYLAND_DISPLAY)
// draws each of its monitors at: the current mode's width in pixels over the
// monitor's logical width (xdg-output), so fractional scales show as they are.
// Learnt before the application object exists, so that the platform can be
// chosen from it. Empty, silently, wherever it cannot be learnt within
// deadlineMs: no compositor, no xdg-output, a protocol error, or a
// compositor that does not answer in time.
QList<double> MonitorScales(const char* display, int deadlineMs);
