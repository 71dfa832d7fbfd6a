#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace {

// Keyed by widget; an entry goes with its widget.
QHash<const QObject*, QAccessible::Role>& Roles() {
    static QHash<const QObject*, QAccessible::Role> roles;
    return roles;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    const auto found = Roles().constFind(object);
    if (found == Roles().constEnd()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), *found);
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
    if (!Roles().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [widget] { Roles().remove(widget); });
    Roles().insert(widget, role);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void Announce(QWidget* window, const QString& text) {
    if (!QAccessible::isActive()) return;
    QAccessibleAnnouncementEvent event(window, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
}

#else

// Before Qt 6.8, an empty notification that paints nothing, takes no clicks and
// no focus, and is shown afresh for each announcement (docs/known-faults.md).
namespace {

const QString kNoticeName = QStringLiteral("announcement");
// Off the screen, where Orca's review of the window leaves it out.
constexpr int kFarAway = 100000;

class Notice : public QWidget {
public:
    explicit Notice(QWidget* window) {
        SetAccessibleRole(this, QAccessible::Notification);
        setObjectName(kNoticeName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(-kFarAway, -kFarAway, 1, 1);
        text_ = new QWidget(this);
        SetAccessibleRole(text_, QAccessible::StaticText);
        text_->setGeometry(0, 0, 0, 0);
        setParent(window);
        window->installEventFilter(this);
    }

    void Say(const QString& text) {
        hide();
        text_->setAccessibleName(text);
        show();
    }

    // Hidden with its window, so that the window coming back does not say it again.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) hide();
        return false;
    }

private:
    QWidget* text_;
};

}  // namespace

void Announce(QWidget* window, const QString& text) {
    if (!QAccessible::isActive()) return;
    // Only a Notice has this name among the window's children.
    auto* notice = static_cast<Notice*>(window->findChild<QWidget*>(kNoticeName, Qt::FindDirectChildrenOnly));
    if (!notice) notice = new Notice(window);
    notice->Say(text);
}

#endif
