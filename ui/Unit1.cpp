#include "Unit1.h"

#include <algorithm>
#include <cstdlib>

#include "TApplication.h"
#include "Unit3.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(dice::Clock clock) {
    setupUi(this);
    FinishLayout();

    ConnectHandler(ButtonRoll, &QPushButton::clicked, this, &TForm1::ButtonRollClick);
    ConnectHandler(Label12, &TLabel::clicked, this, &TForm1::ButtonRollClick);
    ConnectHandler(ButtonReRoll, &QPushButton::clicked, this, &TForm1::ButtonReRollClick);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    ConnectHandler(ComboBoxDice, &TComboBox::changed, this, &TForm1::ComboBoxDiceChange);

    faceLabels_ = {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10};
    dice::PoolControls controls{{}, LabelSuccess, ComboBoxDice, ComboBoxDiff};
    std::copy(faceLabels_.begin(), faceLabels_.end(), controls.dieLabels.begin());
    Pool = std::make_unique<dice::DicePool>(controls, std::move(clock));
    Pool->InitPool();
    DescribeFaces();

    ComboBoxDice->setFocus();  // the arrow keys change the dice count as soon as the window opens
}

void TForm1::ButtonRollClick(TObject*) {
    Pool->Roll();
    DescribeFaces();
}

void TForm1::ButtonReRollClick(TObject*) {
    Pool->ReRollTens();
    DescribeFaces();
}

// Quit ends the process at once, with no close handling.
void TForm1::Button1Click(TObject*) { std::exit(EXIT_SUCCESS); }

void TForm1::Button2Click(TObject*) {
    Form1->Hide();
    Form3->Show();
}

void TForm1::ComboBoxDiceChange(TObject*) { Pool->DiceCountChanged(); }

void TForm1::DescribeFaces() {
    // Every description a face can have, made once.
    static const auto descriptions = [] {
        std::array<std::array<QString, 3>, dice::kSlots> all;
        for (int slot = 0; slot < dice::kSlots; ++slot) {
            const QString die = QStringLiteral("Die ") + QString::number(slot + 1);
            all[static_cast<std::size_t>(slot)] = {die, die + QStringLiteral(", ten"),
                                                   die + QStringLiteral(", one")};
        }
        return all;
    }();
    for (std::size_t slot = 0; slot < faceLabels_.size(); ++slot) {
        TLabel* label = faceLabels_[slot];
        const std::string face = label->CaptionText();  // the text written, even before it reaches Qt
        const QString& description = descriptions[slot][face == "0" ? 1 : face == "1" ? 2 : 0];
        if (label->accessibleDescription() != description) label->setAccessibleDescription(description);
    }
}
