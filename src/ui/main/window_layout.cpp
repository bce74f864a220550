#include "ui/main/window_layout.h"

#include "platform/user_folders.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/main/main_form.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSplitter>

#include <optional>
#include <vector>

namespace kavro {
namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString DividerKey = QStringLiteral("lists/divider");
const QString CatalogueColumnsKey = QStringLiteral("lists/catalogueColumns");
const QString SelectionColumnsKey = QStringLiteral("lists/selectionColumns");

// The widths of every section but the last, which always takes what the others leave.
QStringList ColumnWidths(const TTabHeader& header) {
    QStringList widths;
    for (int i = 0; i + 1 < header.count(); ++i)
        widths << QString::number(header.sectionWidth(i));
    return widths;
}

std::optional<int> Width(const QString& text) {
    bool ok = false;
    const int width = text.toInt(&ok);
    return ok && width >= 0 ? std::optional<int>(width) : std::nullopt;
}

// Sets the header's sections from remembered widths, when there is one for each, and has the
// list take its shares from them.
void RestoreColumns(TTabListBox& list, const QStringList& remembered) {
    TTabHeader& header = *list.Header();
    if (remembered.size() != header.count() - 1)
        return;
    std::vector<int> widths;
    for (const QString& text : remembered) {
        const std::optional<int> width = Width(text);
        if (!width)
            return;
        widths.push_back(*width);
    }
    for (std::size_t i = 0; i < widths.size(); ++i)
        header.setSectionWidth(static_cast<int>(i), widths[i]);
    list.RecomputeTabs();
}

} // namespace

QString WindowLayoutFile() {
    return QString::fromStdString(UserConfigurationFolder()) + QStringLiteral("window.ini");
}

void RestoreWindowPlace(TMainForm& form, const QString& file) {
    const QSettings settings(file, QSettings::IniFormat);
    const QByteArray geometry = settings.value(GeometryKey).toByteArray();
    if (!geometry.isEmpty())
        form.restoreGeometry(geometry);
}

void RestoreListLayout(TMainForm& form, const QString& file) {
    const QSettings settings(file, QSettings::IniFormat);
    if (const std::optional<int> divider = Width(settings.value(DividerKey).toString())) {
        const int rest = form.ListsSplitter->width() - *divider - form.ListsSplitter->handleWidth();
        if (*divider > 0 && rest > 0)
            form.ListsSplitter->setSizes({*divider, rest});
    }
    RestoreColumns(*form.all, settings.value(CatalogueColumnsKey).toStringList());
    RestoreColumns(*form.sel, settings.value(SelectionColumnsKey).toStringList());
    form.alignToLists(); // the selection's header and the totals follow the lists
}

void SaveWindowLayout(const TMainForm& form, const QString& file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(GeometryKey, form.saveGeometry());
    settings.setValue(DividerKey, form.all->width());
    settings.setValue(CatalogueColumnsKey, ColumnWidths(*form.CatalogueHeader));
    settings.setValue(SelectionColumnsKey, ColumnWidths(*form.SelectionHeader));
    settings.sync();
}

} // namespace kavro
