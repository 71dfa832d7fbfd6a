#pragma once

#include <array>
#include <memory>

#include "LabelAdapter.h"
#include "ListAdapter.h"
#include "TForm.h"
#include "dice_pool.h"
#include "ui_Form1.h"

// The main window: ten faces, the tally, the two lists and four buttons over the vault.
class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(dice::Clock clock = dice::SystemSeconds);

    void ButtonRollClick(TObject* Sender);
    void ButtonReRollClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void ComboBoxDiceChange(TObject* Sender);

    std::unique_ptr<dice::DicePool> Pool;  // the dice state, for the life of the window

private:
    // Has a screen reader speak the result that a Roll or ReRoll just drew.
    void AnnounceResult();

    std::array<TLabel*, dice::kSlots> faceLabels_{};  // Label1 .. Label10 in slot order
    // The controls as the rules see them, bound once the layout has made them.
    std::array<LabelAdapter, dice::kSlots> faceAdapters_;
    LabelAdapter tallyAdapter_;
    ListAdapter diceAdapter_;
    ListAdapter diffAdapter_;
};

extern TForm1* Form1;
