#pragma once

#include <string>

#include "TLabel.h"
#include "controls.h"

// Lets the rules write a window's label: its caption and its colour, nothing more.
class LabelAdapter final : public dice::LabelControl {
public:
    explicit LabelAdapter(TLabel* label = nullptr) : label_(label) {}

    std::string CaptionText() const override { return label_->CaptionText(); }
    void SetCaptionText(const std::string& text) override { label_->SetCaptionText(text); }
    void SetFontColor(TColor color) override { label_->SetFontColor(color); }

private:
    TLabel* label_;
};
