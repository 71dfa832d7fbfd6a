#include "dice_pool.h"

#include <cstddef>
#include <utility>

#include "number_text.h"

namespace dice {

DicePool::DicePool(const PoolControls& controls, Clock clock)
    : controls_(controls), generator_(std::move(clock)) {}

void DicePool::InitPool() {
    DiceCount = 10;
    controls_.comboBoxDice->SetListText(DecimalText(10));
    controls_.comboBoxDiff->SetListText(DecimalText(4));
    controls_.labelSuccess->SetCaptionText("0");
    for (std::size_t slot = 0; slot < DieLabels.size(); ++slot) {
        controls_.dieLabels[slot]->SetCaptionText("  ");
        DieLabels[slot] = controls_.dieLabels[slot];
    }
    controls_.comboBoxDice->SelectItem(0);  // "10"
    controls_.comboBoxDiff->SelectItem(6);  // "4"
}

LabelControl* DicePool::RollDie(LabelControl* label) {
    label->SetCaptionText(DecimalText(generator_.NextFace()));

    const std::string face = label->CaptionText();
    const std::int32_t value = ParseLeadingInt(face);
    const std::int32_t difficulty = ParseLeadingInt(controls_.comboBoxDiff->ListText());

    if (value >= difficulty || face == "0") {
        ++SuccessCount;
        SetTally(Tally() + 1);
    }
    label->SetFontColor(face == "0" ? clBlue : clWhite);
    if (face == "1") {
        ++OnesCount;
        SetTally(Tally() - 1);
        label->SetFontColor(clRed);
    }
    return label;
}

void DicePool::Roll() {
    SuccessCount = 0;
    OnesCount = 0;
    controls_.labelSuccess->SetFontColor(clWhite);
    controls_.labelSuccess->SetCaptionText("0");
    SeedOnce();

    const auto rolled = static_cast<std::size_t>(DiceCount);  // 1 to 10, from the list
    for (std::size_t slot = 0; slot < rolled; ++slot) DieLabels[slot] = RollDie(DieLabels[slot]);
    for (std::size_t slot = rolled; slot < DieLabels.size(); ++slot) DieLabels[slot]->SetCaptionText("");

    if (SuccessCount == 0 && OnesCount > 0) {
        controls_.labelSuccess->SetFontColor(clRed);
        controls_.labelSuccess->SetCaptionText("Botch!");
    } else if (SuccessCount > 0 && SuccessCount < OnesCount) {
        SetTally(0);
    }
}

void DicePool::ReRollTens() {
    SeedOnce();
    for (auto& label : DieLabels) {
        if (label->CaptionText() == "0") label = RollDie(label);
    }
    if (SuccessCount > 0 && SuccessCount < OnesCount) SetTally(0);
}

void DicePool::DiceCountChanged() { DiceCount = ParseLeadingInt(controls_.comboBoxDice->ListText()); }

void DicePool::SeedOnce() {
    if (seeded_) return;
    generator_.SeedFromClock();
    seeded_ = true;
}

std::int32_t DicePool::Tally() const { return ParseLeadingInt(controls_.labelSuccess->CaptionText()); }

void DicePool::SetTally(std::int32_t value) { controls_.labelSuccess->SetCaptionText(DecimalText(value)); }

}  // namespace dice
