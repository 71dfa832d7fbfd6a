#pragma once

#include <QComboBox>
#include <string>

// A drop-down list the user can only pick from. Its change signal comes from
// the user's choice by mouse or keyboard, never from code.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    std::string ListText() const;
    void SetListText(const std::string& text);
    void SelectItem(int index);

    // Set from the layout.
    void setFontName(const QString& family);
    void setFontHeight(int height);
    void setTextColor(const QColor& color);
    void setItemHeight(int height);

    void showPopup() override;
    void hidePopup() override;

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Every font change lays out all the items of the list again, so the
    // layout's family and height are applied together, when first polished.
    void ApplyFont();
    // A choice by key is announced where Orca misses it (docs/known-faults.md).
    void AnnounceValue();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Orca 43 shows the value from the list's text (docs/known-faults.md).
    void TellTextChanged(const QString& text);
    QString toldText_;
#endif
    QFont font_;
    bool polished_ = false;
};
