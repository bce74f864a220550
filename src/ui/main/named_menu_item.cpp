/*
 * Gives a menu action a name for screen readers that differs from its caption. SetAccessibleName()
 * stores the name as a property on the action and sees to it that the factory is installed. When
 * Qt asks the factory about an object, it answers for actions that carry the property and stand in
 * a menu, with a NamedMenuItem that reads name, place and state from the live action and menu.
 */
#include "ui/main/named_menu_item.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace kavro {
namespace {

// Key of the dynamic property that both holds the name and marks the action as one for the
// factory.
constexpr char NameProperty[] = "kavroAccessibleName";

// A menu item as Qt's accessibility shows one, with the name it was given.
class NamedMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    NamedMenuItem(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    // False once the action or its menu has been destroyed. The methods that read text, place and
    // state use both pointers untested, so this has to be asked first.
    bool isValid() const override { return action_ && menu_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        QAccessibleInterface* menu = parent();
        return menu ? menu->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // Read afresh at each call, so a name set again later is picked up.
            return action_->property(NameProperty).toString();
        case QAccessible::Accelerator:
            return action_->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // The menu gives the place in its own coordinates, and accessibility wants the screen's.
        // An item at (0, 40) in a menu whose corner is at (200, 100) is reported at (200, 140),
        // its size unchanged.
        QRect place = menu_->actionGeometry(action_);
        place.moveTopLeft(menu_->mapToGlobal(place.topLeft()));
        return place;
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.disabled = !action_->isEnabled();
        state.focusable = true;
        // A menu item never has the real keyboard focus; the highlighted one stands for it.
        state.focused = menu_->activeAction() == action_;
        state.invisible = !menu_->isVisible();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast is needed because the result is a bare void*: the action interface is the
        // second base and lies at a different address from the object's start.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Press is the one action offered; other names and disabled items are passed over.
        // trigger() runs the same command as a click.
        if (name == pressAction() && action_->isEnabled())
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override {
        return {text(QAccessible::Accelerator)};
    }

private:
    // Guarded pointers, because a screen reader's interface can outlast the menu it describes.
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

QAccessibleInterface* NamedItemFactory(const QString&, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    // Null leaves the object to Qt's other factories, so actions without a given name are shown as
    // usual.
    if (!action || !action->property(NameProperty).isValid())
        return nullptr;
    // An action can also be attached to other widgets, such as a tool bar; the first menu among
    // them is taken.
    for (QObject* shown : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(shown))
            return new NamedMenuItem(action, menu);
    return nullptr;
}

} // namespace

// The action must not be null. The factory is installed at the first call only, by the static's
// initialiser.
void SetAccessibleName(QAction* action, const QString& name) {
    static const bool installed = [] {
        QAccessible::installFactory(NamedItemFactory);
        return true;
    }();
    (void)installed;
    action->setProperty(NameProperty, name);
}

} // namespace kavro
