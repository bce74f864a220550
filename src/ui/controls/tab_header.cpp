#include "ui/controls/tab_header.h"

#include <algorithm>

namespace kavro {

TTabHeader::TTabHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setModel(&titles_);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Zero-width sections are legal: the list skips them when it takes its shares.
    setMinimumSectionSize(0);
    // The last section shows whatever room the others leave.
    setStretchLastSection(true);
    connect(this, &QHeaderView::sectionResized, this,
            [this](int section, int, int) { onSectionResized(section); });
}

void TTabHeader::setSections(const QList<TabSection>& sections) {
    adjusting_ = true;
    titles_.clear();
    titles_.setColumnCount(static_cast<int>(sections.size()));
    for (int i = 0; i < sections.size(); ++i) {
        titles_.setHeaderData(i, Qt::Horizontal, sections[i].title);
        if (i + 1 < sections.size())
            resizeSection(i, std::max(sections[i].width, 0));
    }
    adjusting_ = false;
}

int TTabHeader::sectionWidth(int section) const {
    if (section + 1 < count())
        return sectionSize(section);
    int others = 0;
    for (int i = 0; i < section; ++i)
        others += sectionSize(i);
    return contentsRect().width() - others;
}

void TTabHeader::setSectionWidth(int section, int width) {
    if (section < 0 || section + 1 >= count())
        return;
    adjusting_ = true;
    resizeSection(section, std::max(width, 0));
    adjusting_ = false;
}

void TTabHeader::onSectionResized(int section) {
    // The last section only follows the others or the header's width.
    if (!adjusting_ && section + 1 < count())
        emit dividerDragged();
}

} // namespace kavro
