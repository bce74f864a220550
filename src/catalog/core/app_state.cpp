/*
 * Each setter stores its value before emitting, so a slot that reads the getter sees the new text.
 * The signal goes out even when nothing differs.
 */
#include "catalog/core/app_state.h"

namespace kavro {

AppState::AppState(UserDialogs& userDialogs, QObject* parent)
    : QObject(parent), dialogs(userDialogs) {}

void AppState::setTitle(std::string title) {
    title_ = std::move(title);
    emit titleChanged(title_);
}

void AppState::setAllTotal(std::string text) {
    allTotal_ = std::move(text);
    emit allTotalChanged(allTotal_);
}

void AppState::setSelTotal(SelectionTotal total) {
    selTotal_ = std::move(total);
    emit selTotalChanged(selTotal_.text, selTotal_.red);
}

} // namespace kavro
