#pragma once

#include <array>
#include <cstdint>

#include "controls.h"
#include "face_generator.h"

namespace dice {

inline constexpr int kSlots = 10;

// The controls of the main window the rules work on.
struct PoolControls {
    std::array<LabelControl*, kSlots> dieLabels{};  // Label1 .. Label10, in slot order
    LabelControl* labelSuccess = nullptr;           // the tally, also its only store
    ListControl* comboBoxDice = nullptr;
    ListControl* comboBoxDiff = nullptr;
};

// The rules of the roller. The faces and the tally live in the controls'
// captions and are read back from them; only the counters live here.
class DicePool {
public:
    explicit DicePool(const PoolControls& controls, Clock clock = SystemSeconds);

    void InitPool();
    LabelControl* RollDie(LabelControl* label);
    void Roll();
    void ReRollTens();
    void DiceCountChanged();

    std::array<LabelControl*, kSlots> DieLabels{};
    std::int32_t DiceCount = 0;
    std::int32_t SuccessCount = 0;
    std::int32_t OnesCount = 0;

private:
    // Seeding at every action would repeat the faces of a second; the clock
    // seeds once and later actions continue the same sequence.
    void SeedOnce();
    std::int32_t Tally() const;
    void SetTally(std::int32_t value);

    PoolControls controls_;
    FaceGenerator generator_;
    bool seeded_ = false;
};

}  // namespace dice
