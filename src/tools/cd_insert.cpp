/*
 * Turns the selected tracks and a title typed by the user into a printable insert, as a PDF file
 * or on a printer. Both ways begin with AskContent, and an empty result from it ends the command
 * without output. The PDF way then asks for a file name and writes the finished bytes, while the
 * print way hands the dialog a callback that paints.
 */
#include "tools/cd_insert.h"

#include "catalog/core/app_state.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "platform/files.h"
#include "tools/insert_layout.h"
#include "tools/insert_painter.h"
#include "tools/tools_dialogs.h"

#include <optional>

namespace kavro {
namespace {

// The selection with the title the user gives; none when the user cancels.
std::optional<InsertContent> AskContent(AppState& state) {
    if (state.sel.count() == 0) {
        Tell(state.dialogs, "The selection is empty: there is nothing to print.",
             MessageKind::Information);
        return std::nullopt;
    }
    const std::optional<std::string> title = state.dialogs.inputText(
        "Print CD Insert", "Title of the CD", DefaultInsertTitle(state.SelectionFileName));
    // Only a cancelled dialog ends here: an empty title is accepted and goes on into the content.
    if (!title)
        return std::nullopt;
    InsertContent content{*title, {}};
    content.songs.assign(state.sel.songs().begin(), state.sel.songs().end());
    return content;
}

} // namespace

void SaveInsertPdf(AppState& state) {
    const std::optional<InsertContent> content = AskContent(state);
    if (!content)
        return;
    FileDialogRequest request;
    request.title = "Save CD Insert as PDF";
    request.filter = "PDF files (*.pdf)";
    request.defaultExtension = "pdf";
    request.askOverwrite = true;
    request.initialName = InsertFileName(content->title);
    request.initialFolder = NativeFolderWithSlash(state.SelectionFileName); // beside the selection
    const std::optional<std::string> file = state.dialogs.saveFileName(request);
    if (!file || file->empty())
        return;
    // The PDF is made whole in memory once a name is chosen, so cancelling costs no rendering and
    // the file is not touched before the bytes are ready.
    const QByteArray pdf = InsertPdf(*content);
    std::string error;
    if (!ReplaceFile(*file, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                     error))
        Tell(state.dialogs, "Could not write " + *file + ": " + error, MessageKind::Error);
}

void PrintInsert(AppState& state, ToolsDialogs& dialogs) {
    const std::optional<InsertContent> content = AskContent(state);
    if (!content)
        return;
    // The callback refers to the local content, so it may run only until this function returns. An
    // empty title is replaced in the name given to the dialog, not in what is painted.
    dialogs.print(content->title.empty() ? "CD insert" : content->title,
                  [&content](QPagedPaintDevice& printer) {
                      PaintInsert(printer, *content, InsertPaper::AsGiven);
                  });
}

} // namespace kavro
