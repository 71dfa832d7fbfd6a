#pragma once

#include <QColor>

#include "colors.h"

inline QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
