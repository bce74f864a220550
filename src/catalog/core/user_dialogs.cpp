#include "catalog/core/user_dialogs.h"

namespace kavro {

void ShowEscapedError(const std::exception_ptr& error, UserDialogs& dialogs) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& escaped) {
        dialogs.errorBox(escaped.what());
    } catch (...) {
        dialogs.errorBox("Unknown error");
    }
}

} // namespace kavro
