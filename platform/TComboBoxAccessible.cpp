#include "TComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("TComboBox") && object->isWidgetType())
        return new TComboBoxAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

}  // namespace

TComboBoxAccessible::TComboBoxAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

void TComboBoxAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QComboBox* TComboBoxAccessible::list() const { return static_cast<QComboBox*>(widget()); }

QString TComboBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name || t == QAccessible::Value) return list()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State TComboBoxAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = list()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
}

// The one child is the list that opens, with its rows.
int TComboBoxAccessible::childCount() const { return 1; }

QAccessibleInterface* TComboBoxAccessible::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
}

int TComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && child->object() == list()->view() ? 0 : -1;
}

void* TComboBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (type == QAccessible::AttributesInterface) return static_cast<QAccessibleAttributesInterface*>(this);
#else
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
#endif
    return QAccessibleWidget::interface_cast(type);
}

QStringList TComboBoxAccessible::actionNames() const { return {showMenuAction(), pressAction()}; }

void TComboBoxAccessible::doAction(const QString& action) {
    if (action != showMenuAction() && action != pressAction()) return;
    if (list()->view()->isVisible())
        list()->hidePopup();
    else
        list()->showPopup();
}

QStringList TComboBoxAccessible::keyBindingsForAction(const QString& action) const {
    if (action == showMenuAction())
        return {QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText)};
    return {};
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

QList<QAccessible::Attribute> TComboBoxAccessible::attributeKeys() const {
    return {QAccessible::Attribute::Custom};
}

// A web page's list gives its aria-valuetext so; empty, as the name says the value.
QVariant TComboBoxAccessible::attributeValue(QAccessible::Attribute key) const {
    if (key != QAccessible::Attribute::Custom) return {};
    return QVariant::fromValue(QHash<QString, QString>{{QStringLiteral("valuetext"), QString()}});
}

#else

QString TComboBoxAccessible::text(int startOffset, int endOffset) const {
    return list()->currentText().mid(startOffset, endOffset - startOffset);
}

int TComboBoxAccessible::characterCount() const { return int(list()->currentText().size()); }

// Qt's signature.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
QString TComboBoxAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

#endif
