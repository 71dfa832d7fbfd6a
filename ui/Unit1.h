#pragma once

#include <memory>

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
};

extern TForm1* Form1;
