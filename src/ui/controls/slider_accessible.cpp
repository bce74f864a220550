/*
 * Presents a TSlider to assistive tools through Qt's accessibility. Once Install has registered
 * the factory, Qt obtains the interface there; reads go straight to the slider's getters, while
 * new values and steps go through its by-user calls, so that OnStepped follows. No slider state is
 * copied here.
 */
#include "ui/controls/slider_accessible.h"

#include "ui/controls/slider.h"

namespace kavro {
namespace {

// Qt tries an object's class name first and then those of its base classes, so a class derived
// from TSlider is matched too. Null lets Qt go on looking.
QAccessibleInterface* SliderFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(TSlider::staticMetaObject.className()) || !object ||
        !object->isWidgetType())
        return nullptr;
    return new SliderAccessible(static_cast<TSlider*>(object));
}

} // namespace

SliderAccessible::SliderAccessible(TSlider* slider)
    : QAccessibleWidget(slider, QAccessible::Slider) {}

TSlider* SliderAccessible::slider() const {
    return static_cast<TSlider*>(widget());
}

void* SliderAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: the value interface is the second base, at another address than this, and
    // a void pointer loses the type.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString SliderAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return QString::number(slider()->Value());
    return QAccessibleWidget::text(t);
}

QVariant SliderAccessible::currentValue() const {
    return slider()->Value();
}

void SliderAccessible::setCurrentValue(const QVariant& value) {
    // A variant that cannot be converted counts as 0.
    slider()->SetValueByUser(value.toInt());
}

QVariant SliderAccessible::maximumValue() const {
    return slider()->MaxValue();
}

QVariant SliderAccessible::minimumValue() const {
    return slider()->MinValue();
}

QVariant SliderAccessible::minimumStepSize() const {
    return slider()->Increment();
}

QStringList SliderAccessible::actionNames() const {
    return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                            << QAccessibleActionInterface::decreaseAction();
}

// Names other than the two added in actionNames belong to the base class.
void SliderAccessible::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::increaseAction())
        slider()->StepByUser(SliderStep::Up);
    else if (actionName == QAccessibleActionInterface::decreaseAction())
        slider()->StepByUser(SliderStep::Down);
    else
        QAccessibleWidget::doAction(actionName);
}

void SliderAccessible::Install() {
    // Qt keeps a list of factories; one entry is enough however many sliders are made.
    static const bool installed = [] {
        QAccessible::installFactory(SliderFactory);
        return true;
    }();
    (void)installed;
}

} // namespace kavro
