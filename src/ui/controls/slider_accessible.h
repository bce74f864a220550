#pragma once

#include <QAccessibleWidget>

namespace kavro {

class TSlider;

// What a screen reader reads of a TSlider: the slider role, its name, and its value with the
// bounds and the step, which it can also set and step.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(TSlider* slider);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Makes Qt's accessibility use this interface for every TSlider; safe to call repeatedly.
    static void Install();

private:
    TSlider* slider() const;
};

} // namespace kavro
