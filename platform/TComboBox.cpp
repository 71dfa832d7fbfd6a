#include "TComboBox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include "Accessibility.h"
#include "TComboBoxAccessible.h"
#include "TFontProps.h"

namespace {

// Rows of one height, as wide as their text; measuring the text alone spares a
// full item layout for each row.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int margin = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        return {option.fontMetrics.horizontalAdvance(index.data().toString()) + margin, height_};
    }

private:
    int height_;
};

// Styles that open the list as a menu over the box ignore the limit of rows
// shown; this one keeps the application's style but opens a plain list.
class PlainListStyle : public QProxyStyle {
public:
    explicit PlainListStyle(const QString& base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* SharedPlainListStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new PlainListStyle(QApplication::style()->name());
        style->setParent(qApp);  // lives as long as the application
    }
    return style;
}

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    TComboBoxAccessible::Install();
    setEditable(false);
    setMaxVisibleItems(8);
    connect(this, &QComboBox::activated, this, &TComboBox::changed);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QComboBox::currentTextChanged, this, &TComboBox::TellTextChanged);
#endif
}

std::string TComboBox::ListText() const { return currentText().toStdString(); }

void TComboBox::SetListText(const std::string& text) { setCurrentText(QString::fromStdString(text)); }

void TComboBox::SelectItem(int index) { setCurrentIndex(index); }

void TComboBox::setFontName(const QString& family) {
    font_.setFamily(font_props::Resolved(family));
    if (polished_) ApplyFont();
}

void TComboBox::setFontHeight(int height) {
    font_.setPixelSize(height < 0 ? -height : height);
    if (polished_) ApplyFont();
}

void TComboBox::ApplyFont() { setFont(font_.resolve(font())); }

bool TComboBox::event(QEvent* event) {
    if (event->type() == QEvent::Polish && !polished_) {
        polished_ = true;
        ApplyFont();
    }
    return QComboBox::event(event);
}

// The plain-list style is taken when the list first opens: it draws the box
// exactly as the application's style does, so nothing needs it before.
void TComboBox::showPopup() {
    QStyle* plain = SharedPlainListStyle();
    if (style() != plain) setStyle(plain);
    QComboBox::showPopup();
    // Qt 6.8 opens the list again on the row last passed over, not on the value.
    const QModelIndex current = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (view()->currentIndex() != current)
        view()->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

// A list closed without a choice keeps its highlight on the row last passed
// over, and a screen reader reads the highlighted row as the value: the
// highlight goes back to the value. The list is hidden by then, so nothing on
// screen changes. Only the highlight moves, not the list's current row, which
// a screen reader would take for the focus.
// Moved once the closing is done, so that nothing of it moves the highlight after.
void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] {
        const QModelIndex current = model()->index(currentIndex(), modelColumn(), rootModelIndex());
        view()->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    });
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    const int before = currentIndex();
    QComboBox::keyPressEvent(event);
    if (currentIndex() != before) AnnounceValue();
}

void TComboBox::AnnounceValue() {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    Announce(window(), accessibleName() + QLatin1Char(' ') + currentText());
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
void TComboBox::TellTextChanged(const QString& text) {
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, toldText_, text);
        QAccessible::updateAccessibility(&event);
    }
    toldText_ = text;
}
#endif

void TComboBox::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

void TComboBox::setItemHeight(int height) {
    view()->setItemDelegate(new FixedHeightDelegate(height, view()));
}
