#include "ui/main/window_layout.h"

#include "platform/user_folders.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSplitter>

#include <cmath>
#include <optional>
#include <vector>

namespace kavro {
namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString DividerKey = QStringLiteral("lists/divider");
const QString CatalogueColumnsKey = QStringLiteral("lists/catalogueColumns");
const QString SelectionColumnsKey = QStringLiteral("lists/selectionColumns");
// The lists' widths the columns were saved at: another scale factor or screen makes the lists
// wider or narrower, and the columns keep their shares of them.
const QString CatalogueWidthKey = QStringLiteral("lists/catalogueWidth");
const QString SelectionWidthKey = QStringLiteral("lists/selectionWidth");

// The widths of every section but the last, which always takes what the others leave.
QStringList ColumnWidths(const TTabHeader& header) {
    QStringList widths;
    // A header of five sections gives four widths, those of sections 0 to 3. Comparing i + 1 also
    // makes a header without sections give an empty list.
    for (int i = 0; i + 1 < header.count(); ++i)
        widths << QString::number(header.sectionWidth(i));
    return widths;
}

std::optional<int> Width(const QString& text) {
    // toInt answers 0 for text that is no number, so ok is what tells "0" from "abc" or from the
    // empty text of a missing key. A negative number such as "-5" is refused as well.
    bool ok = false;
    const int width = text.toInt(&ok);
    return ok && width >= 0 ? std::optional<int>(width) : std::nullopt;
}

// Sets the header's sections from remembered widths, when there is one for each, and has the
// list take its shares from them.
void RestoreColumns(TTabListBox& list, const QStringList& remembered, const QVariant& savedWidth) {
    TTabHeader& header = *list.Header();
    if (remembered.size() != header.count() - 1)
        return;
    const std::optional<int> saved = Width(savedWidth.toString());
    const double scale = saved && *saved > 0 ? double(list.width()) / *saved : 1.0;
    std::vector<int> widths;
    for (const QString& text : remembered) {
        const std::optional<int> width = Width(text);
        if (!width)
            return;
        widths.push_back(static_cast<int>(std::lround(*width * scale)));
    }
    for (std::size_t i = 0; i < widths.size(); ++i)
        header.setSectionWidth(static_cast<int>(i), widths[i]);
    list.RecomputeTabs();
}

} // namespace

QString WindowLayoutFile() {
    const std::string name = "window.ini";
    const QString file = QString::fromStdString(UserStateFolder() + name);
    const QString former = QString::fromStdString(UserConfigurationFolder() + name);
    if (QFileInfo::exists(file) || !QFileInfo::exists(former))
        return file;
    // Kept in the settings folder by earlier versions: moved once, or read where it is when the
    // state folder cannot take it.
    std::string error;
    return MakeFolders(UserStateFolder(), error) && QFile::rename(former, file) ? file : former;
}

void RestoreWindowPlace(QWidget& window, const QString& file) {
    const QSettings settings(file, QSettings::IniFormat);
    const QByteArray geometry = settings.value(GeometryKey).toByteArray();
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
}

void RestoreListLayout(const ListsLayout& lists, const QString& file) {
    const QSettings settings(file, QSettings::IniFormat);
    if (const std::optional<int> divider = Width(settings.value(DividerKey).toString())) {
        const int rest = lists.divider.width() - *divider - lists.divider.handleWidth();
        if (*divider > 0 && rest > 0)
            lists.divider.setSizes({*divider, rest});
    }
    RestoreColumns(lists.catalogue, settings.value(CatalogueColumnsKey).toStringList(),
                   settings.value(CatalogueWidthKey));
    RestoreColumns(lists.selection, settings.value(SelectionColumnsKey).toStringList(),
                   settings.value(SelectionWidthKey));
}

void SaveWindowLayout(const QWidget& window, const ListsLayout& lists, const QString& file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(GeometryKey, window.saveGeometry());
    settings.setValue(DividerKey, lists.catalogue.width());
    settings.setValue(CatalogueColumnsKey, ColumnWidths(*lists.catalogue.Header()));
    settings.setValue(SelectionColumnsKey, ColumnWidths(*lists.selection.Header()));
    settings.setValue(CatalogueWidthKey, lists.catalogue.width());
    settings.setValue(SelectionWidthKey, lists.selection.width());
    settings.sync();
}

} // namespace kavro
