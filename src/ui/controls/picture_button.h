#pragma once

#include <QToolButton>

namespace kavro {

// A button that shows only a picture. It takes the focus from the keyboard only (a click leaves
// it where it is, so a button acts on the list that has it), and shows it in every style alike:
// a dotted frame in the colour of button text, where some styles draw none on such buttons.
class TPictureButton : public QToolButton {
    Q_OBJECT

public:
    explicit TPictureButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kavro
