#pragma once

#include <QAccessibleWidget>

class QComboBox;

// Where Orca reads a list's value from besides its name (docs/known-faults.md).
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using TComboBoxValueSource = QAccessibleAttributesInterface;
#else
using TComboBoxValueSource = QAccessibleTextInterface;
#endif

// What a screen reader is told of a drop-down list: Qt's own interface, but
// for how the value is read, so that it is read once (docs/known-faults.md).
class TComboBoxAccessible : public QAccessibleWidget, public TComboBoxValueSource {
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
#else
    // The value as read-only text, with no caret and no selection.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
#endif

private:
    QComboBox* list() const;
};
