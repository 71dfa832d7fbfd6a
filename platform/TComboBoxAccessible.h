#pragma once

#include <QAccessibleWidget>

class QComboBox;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using TComboBoxAttributes = QAccessibleAttributesInterface;
#else
struct TComboBoxAttributes {};  // Qt has no attributes before 6.8
#endif

// What a screen reader is told of a drop-down list: Qt's own interface, but for
// the value said twice. On Linux a list is named by its value and labelled by
// its label, as Qt's is; Orca 48 reads the value once more from the open
// list's highlighted row, "Dice 9 combo box 9", unless the list gives its value
// text as an attribute (Qt 6.8 and later): it gives none, the name says it.
class TComboBoxAccessible : public QAccessibleWidget, public TComboBoxAttributes {
public:
    explicit TComboBoxAccessible(QComboBox* list);

    // Makes every list of this program use it; call before any is reached.
    static void Install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override;
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

private:
    QComboBox* list() const;
};
