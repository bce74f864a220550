#include "ui/main/pictures.h"

#include <QApplication>
#include <QStyle>

namespace kavro {

QIcon Picture(PictureId id) {
    struct Entry {
        const char* themeName;
        QStyle::StandardPixmap builtIn;
    };
    static constexpr Entry Entries[] = {
        {"preferences-system", QStyle::SP_FileDialogDetailedView},
        {"edit-clear", QStyle::SP_DialogResetButton},
        {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save", QStyle::SP_DialogSaveButton},
        {"document-edit", QStyle::SP_FileDialogContentsView},
        {"edit-find", QStyle::SP_FileDialogContentsView},
        {"media-playback-start", QStyle::SP_MediaPlay},
        {"media-playback-pause", QStyle::SP_MediaPause},
        {"media-playback-stop", QStyle::SP_MediaStop},
        {"media-skip-backward", QStyle::SP_MediaSkipBackward},
        {"media-skip-forward", QStyle::SP_MediaSkipForward},
    };
    const Entry& entry = Entries[static_cast<int>(id)];
    return QIcon::fromTheme(entry.themeName, QApplication::style()->standardIcon(entry.builtIn));
}

} // namespace kavro
