#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "colors.h"
#include "controls.h"
#include "dice_pool.h"

// Plain stand-ins for the window's labels and lists, so the rules run without widgets.
struct MemoryLabel : dice::LabelControl {
    std::string caption;
    TColor color = clWhite;
    bool recording = false;            // when set, every caption written is kept,
    std::vector<std::string> history;  // to follow a running tally

    std::string CaptionText() const override { return caption; }
    void SetCaptionText(const std::string& text) override {
        caption = text;
        if (recording) history.push_back(text);
    }
    void SetFontColor(TColor c) override { color = c; }
};

struct MemoryList : dice::ListControl {
    std::vector<std::string> items;
    std::string text;
    int index = -1;

    explicit MemoryList(std::vector<std::string> listItems) : items(std::move(listItems)) {}
    std::string ListText() const override { return text; }
    void SetListText(const std::string& t) override { text = t; }
    void SelectItem(int i) override {
        index = i;
        text = items.at(static_cast<std::size_t>(i));
    }
};

// The main window's controls in memory, with a clock the test sets.
struct PoolFixture {
    std::array<MemoryLabel, dice::kSlots> dice;
    MemoryLabel success;
    MemoryList diceList{{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}};
    MemoryList diffList{{"10", "9", "8", "7", "6", "5", "4", "3", "2"}};
    std::int64_t seconds = 0;
    dice::DicePool pool;

    PoolFixture() : pool(Controls(), [this] { return seconds; }) { pool.InitPool(); }

    dice::PoolControls Controls() {
        dice::PoolControls c;
        for (std::size_t i = 0; i < dice::kSlots; ++i) c.dieLabels[i] = &dice[i];
        c.labelSuccess = &success;
        c.comboBoxDice = &diceList;
        c.comboBoxDiff = &diffList;
        return c;
    }

    // Picks an item as the user would and raises the change action.
    void ChooseDice(int count) {
        diceList.SelectItem(10 - count);
        pool.DiceCountChanged();
    }
    void ChooseDifficulty(int difficulty) { diffList.SelectItem(10 - difficulty); }

    QStringList Faces() const {
        QStringList out;
        for (const auto& d : dice) out << QString::fromStdString(d.caption);
        return out;
    }
    QString Tally() const { return QString::fromStdString(success.caption); }
};
