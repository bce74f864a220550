#pragma once

#include <QHeaderView>
#include <QList>
#include <QStandardItemModel>
#include <QString>

namespace kavro {

struct TabSection {
    QString title;
    int width = 0; // ignored for the last section
};

// The column header above a tab list box. Every section keeps its own width except the last,
// whose width is always the client width minus the others (so it may be zero or negative).
// Only the user's divider drags are reported; widths set by the program are not.
class TTabHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit TTabHeader(QWidget* parent = nullptr);

    void setSections(const QList<TabSection>& sections);
    int sectionWidth(int section) const;          // section counts from 0
    void setSectionWidth(int section, int width); // the last section's width cannot be set

signals:
    void dividerDragged();

private:
    void onSectionResized(int section);

    QStandardItemModel titles_;
    bool adjusting_ = false;
};

} // namespace kavro
