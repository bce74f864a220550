#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QKeyEvent;

namespace kavro {

// The keyboard's way round a window of regions, as the desktop's panes go: F6 and Shift+F6
// move the focus to the next and the previous region; inside a row of controls Left and Right
// move along it (Ctrl+Left and Ctrl+Right too, for a slider takes the plain arrows itself), and
// Enter presses a focused button as Space does. Disabled and hidden controls are passed over.
class KeyboardRegions {
public:
    // A region is one control or a row of them, in the order the keys go.
    void add(std::vector<QWidget*> region);

    // A key pressed while `focused` has the focus; answers whether it was used.
    bool keyPress(QWidget* focused, const QKeyEvent& key);

private:
    struct Place {
        int region = -1;
        int control = -1;
    };
    Place find(const QWidget* focused) const;
    bool focusRegion(int region);
    bool moveAlong(Place place, int step);

    std::vector<std::vector<QPointer<QWidget>>> regions_;
};

} // namespace kavro
