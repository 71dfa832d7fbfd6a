#pragma once

#include <string>

#include "colors.h"

namespace dice {

// The few operations the rules need of a window's controls; the real widgets
// and the tests' in-memory stand-ins both provide them.
class LabelControl {
public:
    virtual ~LabelControl() = default;
    virtual std::string CaptionText() const = 0;
    virtual void SetCaptionText(const std::string& text) = 0;
    virtual void SetFontColor(TColor color) = 0;
};

class ListControl {
public:
    virtual ~ListControl() = default;
    virtual std::string ListText() const = 0;
    virtual void SetListText(const std::string& text) = 0;
    virtual void SelectItem(int index) = 0;
};

}  // namespace dice
