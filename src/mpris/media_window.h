#pragma once

namespace kavro {

// What the desktop's media controls ask of the main window itself.
class MediaWindow {
public:
    virtual ~MediaWindow() = default;

    // Brings the window up: shown, restored when minimised, in front and active.
    virtual void Raise() = 0;
    // Closes the window as its close box does, which asks about unsaved changes first.
    virtual void Quit() = 0;
};

} // namespace kavro
