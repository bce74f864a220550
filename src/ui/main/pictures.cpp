#include "ui/main/pictures.h"

#include <QApplication>
#include <QStyle>

namespace kavro {

QIcon Picture(PictureId id) {
    // Each picture has a fallback for desktops without an icon theme: one of the style's own
    // pictures, or one of ours where the style has none that fits.
    struct Entry {
        const char* themeName;
        QStyle::StandardPixmap builtIn;
        const char* own;
    };
    static constexpr Entry Entries[] = {
        {"preferences-system", QStyle::SP_FileDialogDetailedView, nullptr},
        {"edit-clear", QStyle::SP_DialogResetButton, nullptr},
        {"document-open", QStyle::SP_DialogOpenButton, nullptr},
        {"document-save", QStyle::SP_DialogSaveButton, nullptr},
        {"document-edit", {}, ":/pictures/edit.png"},
        {"edit-find", {}, ":/pictures/find.png"},
        {"media-playback-start", QStyle::SP_MediaPlay, nullptr},
        {"media-playback-pause", QStyle::SP_MediaPause, nullptr},
        {"media-playback-stop", QStyle::SP_MediaStop, nullptr},
        {"media-skip-backward", QStyle::SP_MediaSkipBackward, nullptr},
        {"media-skip-forward", QStyle::SP_MediaSkipForward, nullptr},
    };
    const Entry& entry = Entries[static_cast<int>(id)];
    return QIcon::fromTheme(entry.themeName,
                            entry.own ? QIcon(entry.own)
                                      : QApplication::style()->standardIcon(entry.builtIn));
}

} // namespace kavro
