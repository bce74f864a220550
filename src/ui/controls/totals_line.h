#pragma once

#include <QFont>
#include <QLabel>

namespace kavro {

// A one-line text with a sunken border that does not size itself to its text. A text wider than
// the line is drawn in a smaller size of the line's font, so the whole text shows at any width.
class TTotalsLine : public QLabel {
    Q_OBJECT

public:
    explicit TTotalsLine(QWidget* parent = nullptr);

    QFont shownFont() const; // the font the text is drawn in at the line's present width

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
};

} // namespace kavro
