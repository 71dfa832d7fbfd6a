#include "Unit1.h"

#include <algorithm>
#include <cstdlib>

#include "Accessibility.h"
#include "SpokenText.h"
#include "TApplication.h"
#include "Unit3.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(dice::Clock clock) {
    SetAccessibleRole(this, QAccessible::Window);  // a window with a title to read, not a plain pane
    setupUi(this);
    FinishLayout();

    ConnectHandler(ButtonRoll, &QPushButton::clicked, this, &TForm1::ButtonRollClick);
    ConnectHandler(Label12, &TLabel::clicked, this, &TForm1::ButtonRollClick);
    ConnectHandler(ButtonReRoll, &QPushButton::clicked, this, &TForm1::ButtonReRollClick);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    Button2->SetClickOnEnterRelease(true);  // it swaps the window for Information
    ConnectHandler(ComboBoxDice, &TComboBox::changed, this, &TForm1::ComboBoxDiceChange);

    faceLabels_ = {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10};
    for (int slot = 0; slot < dice::kSlots; ++slot) {
        faceLabels_[static_cast<std::size_t>(slot)]->SetAccessibleNaming(
            [slot](const QString& caption) { return spoken::FaceName(slot + 1, caption); });
    }
    LabelSuccess->SetAccessibleNaming(spoken::TallyName);
    tallyAdapter_ = LabelAdapter(LabelSuccess);
    diceAdapter_ = ListAdapter(ComboBoxDice);
    diffAdapter_ = ListAdapter(ComboBoxDiff);
    dice::PoolControls controls{
        .labelSuccess = &tallyAdapter_, .comboBoxDice = &diceAdapter_, .comboBoxDiff = &diffAdapter_};
    for (std::size_t slot = 0; slot < faceLabels_.size(); ++slot) {
        faceAdapters_[slot] = LabelAdapter(faceLabels_[slot]);
        controls.dieLabels[slot] = &faceAdapters_[slot];
    }
    Pool = std::make_unique<dice::DicePool>(controls, std::move(clock));
    Pool->InitPool();

    ComboBoxDice->setFocus();  // the arrow keys change the dice count as soon as the window opens
}

void TForm1::ButtonRollClick(TObject*) {
    Pool->Roll();
    AnnounceResult();
}

void TForm1::ButtonReRollClick(TObject*) {
    const bool tenShowing =
        std::ranges::any_of(faceLabels_, [](const TLabel* label) { return label->CaptionText() == "0"; });
    Pool->ReRollTens();
    // The faces stay as they were: saying them again would sound like a new roll.
    if (!tenShowing) {
        Announce(this, spoken::NoTens());
        return;
    }
    AnnounceResult();
}

// Quit ends the process at once, with no close handling.
void TForm1::Button1Click(TObject*) { std::exit(EXIT_SUCCESS); }

void TForm1::Button2Click(TObject*) {
    Form1->Hide();
    Form3->Show();
}

void TForm1::ComboBoxDiceChange(TObject*) { Pool->DiceCountChanged(); }

void TForm1::AnnounceResult() {
    // The captions as written: within a handler they reach Qt only when it returns.
    QStringList faces;
    for (const TLabel* label : faceLabels_) faces << QString::fromStdString(label->CaptionText());
    Announce(this, spoken::Result(QString::fromStdString(LabelSuccess->CaptionText()), faces));
}
