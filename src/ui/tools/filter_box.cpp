/*
 * A line edit that stays hidden until it is opened, passes each change of its text on as the
 * filter, and hides again once it is empty and has lost the focus.
 */
#include "ui/tools/filter_box.h"

#include <QKeyEvent>

namespace kavro {

TFilterBox::TFilterBox(QWidget* parent) : QLineEdit(parent) {
    setObjectName("FilterBox");
    setPlaceholderText("Filter: words of artist, album, track or CD");
    setClearButtonEnabled(true);
    setToolTip("Shows only the tracks holding every word typed (Ctrl+L); Escape shows all again");
    // textChanged also fires for clear(), so emptying the box from code ends the filter just as
    // typing does.
    connect(this, &QLineEdit::textChanged, this, &TFilterBox::filterChanged);
    hide();
}

void TFilterBox::open() {
    show();
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

void TFilterBox::clearFilter() {
    clear();
    // While the user is still in the box it stays; focusOutEvent hides it later if it is left
    // empty.
    if (!hasFocus())
        hide();
}

void TFilterBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Emptying comes first, so the filter has its empty text before the list is asked to
        // choose a row, and focusOutEvent finds nothing that keeps the box open.
        clear();
        emit leaveToList();
        return;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit leaveToList();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TFilterBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu or a dialog that takes the focus for a while leaves the box where it was.
    if (text().isEmpty() && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason)
        hide();
}

} // namespace kavro
