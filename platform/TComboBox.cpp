#include "TComboBox.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

#include "TFontProps.h"

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(8);
    // Styles that open the list as a menu over the box ignore the limit; a plain list keeps it.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    connect(this, &QComboBox::activated, this, &TComboBox::changed);
}

std::string TComboBox::ListText() const { return currentText().toStdString(); }

void TComboBox::SetListText(const std::string& text) { setCurrentText(QString::fromStdString(text)); }

void TComboBox::SelectItem(int index) { setCurrentIndex(index); }

void TComboBox::setFontName(const QString& family) { font_props::SetName(this, family); }

void TComboBox::setFontHeight(int height) { font_props::SetHeight(this, height); }

void TComboBox::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

void TComboBox::setItemHeight(int height) {
    view()->setItemDelegate(new FixedHeightDelegate(height, view()));
}
