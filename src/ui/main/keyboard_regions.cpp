/*
 * Moves the keyboard focus between groups of controls and along them. keyPress first finds where
 * the focus stands, then tries F6, the arrows and Enter in turn, and answers false for a key it
 * leaves to the control. The controls are held as weak pointers, so one that has been deleted
 * reads as null and is skipped.
 */
#include "ui/main/keyboard_regions.h"

#include "ui/controls/slider.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace kavro {
namespace {

bool Reachable(const QWidget* control) {
    return control && control->isVisible() && control->isEnabled();
}

} // namespace

void KeyboardRegions::add(std::vector<QWidget*> region) {
    regions_.emplace_back(region.begin(), region.end());
}

KeyboardRegions::Place KeyboardRegions::find(const QWidget* focused) const {
    for (int region = 0; region < int(regions_.size()); ++region)
        for (int control = 0; control < int(regions_[region].size()); ++control) {
            const QWidget* widget = regions_[region][control];
            // A composite control counts as focused when the focus is on a child inside it.
            if (widget && (widget == focused || widget->isAncestorOf(focused)))
                return {region, control};
        }
    return {};
}

bool KeyboardRegions::focusRegion(int region) {
    for (QWidget* control : regions_[region])
        if (Reachable(control)) {
            control->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

bool KeyboardRegions::moveAlong(Place place, int step) {
    const auto& row = regions_[place.region];
    for (int control = place.control + step; control >= 0 && control < int(row.size());
         control += step)
        if (Reachable(row[control])) {
            row[control]->setFocus(Qt::TabFocusReason);
            break;
        }
    return true; // at either end the focus stays where it is
}

bool KeyboardRegions::keyPress(QWidget* focused, const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const Place place = find(focused);
    const int count = int(regions_.size());
    if (key.key() == Qt::Key_F6 &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        // Going back is a step of count - 1 taken modulo count: with four regions, region 1 goes
        // to (1 + 3) % 4 = 0. When the focus is in no region, F6 starts from the last one, so that
        // its first step lands on region 0.
        const int step = modifiers == Qt::ShiftModifier ? count - 1 : 1;
        int region = place.region < 0 ? (step == 1 ? count - 1 : 0) : place.region;
        // The last try comes back to the starting region, so false means that no region has a
        // reachable control.
        for (int tried = 0; tried < count; ++tried) {
            region = (region + step) % count;
            if (focusRegion(region))
                return true;
        }
        return false;
    }
    // A region of one control leaves the arrows and Enter to the control itself.
    if (place.region < 0 || regions_[place.region].size() < 2)
        return false;
    const bool arrow = key.key() == Qt::Key_Left || key.key() == Qt::Key_Right;
    const bool slider = qobject_cast<const TSlider*>(regions_[place.region][place.control]);
    if (arrow && (modifiers == Qt::ControlModifier || (modifiers == Qt::NoModifier && !slider)))
        return moveAlong(place, key.key() == Qt::Key_Left ? -1 : 1);
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (auto* button = qobject_cast<QAbstractButton*>(focused);
        enter && button && modifiers == Qt::NoModifier) {
        button->animateClick();
        return true;
    }
    return false;
}

} // namespace kavro
