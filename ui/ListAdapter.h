#pragma once

#include <string>

#include "TComboBox.h"
#include "controls.h"

// Lets the rules read and set a window's drop-down list, as code does: no change event.
class ListAdapter final : public dice::ListControl {
public:
    explicit ListAdapter(TComboBox* list = nullptr) : list_(list) {}

    std::string ListText() const override { return list_->ListText(); }
    void SetListText(const std::string& text) override { list_->SetListText(text); }
    void SelectItem(int index) override { list_->SelectItem(index); }

private:
    TComboBox* list_;
};
