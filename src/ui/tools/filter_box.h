#pragma once

#include <QLineEdit>

namespace kavro {

// The box above the catalogue list where the filter is typed. It shows while it has the focus
// or holds a text; Escape empties it and gives the focus back to the list, Down and Enter go
// to the list's rows.
class TFilterBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TFilterBox(QWidget* parent = nullptr);

    void open();        // shows the box with its text chosen, for typing over it
    void clearFilter(); // empties the box; the filter ends

signals:
    void filterChanged(const QString& text); // as the user types
    void leaveToList();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace kavro
