/*
 * Answers the program's questions with modal Qt dialogs over one parent and runs the progress
 * window of long work. Message questions go either through StandardBox, built on QMessageBox, or
 * through MessageDialog; file names and typed text are converted for display on the way in and
 * back to stored text on the way out. startProgress, showProgress and endProgress share progress_,
 * which is null while no work runs. The message questions that return a result call
 * questionAnswered() afterwards, so that the user's thinking time does not bring up a hidden
 * progress window.
 */
#include "ui/dialogs/qt_user_dialogs.h"

#include "catalog/core/display_text.h"
#include "catalog/core/text.h"
#include "platform/program_path.h"
#include "ui/dialogs/edit_track.h"
#include "ui/dialogs/import_info_form.h"
#include "ui/dialogs/import_tracks_form.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/progress_window.h"
#include "ui/dialogs/sel_dir.h"
#include "ui/dialogs/setup_form.h"
#include "ui/window_place.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSortFilterProxyModel>

#include <array>
#include <initializer_list>
#include <map>

namespace kavro {
namespace {

struct BoxLook {
    const char* title;
    QMessageBox::Icon icon;
};

// Indexed by the numeric value of MessageKind, so the order must follow that enum.
constexpr std::array<BoxLook, 4> BoxLooks{{
    {"Information", QMessageBox::Information},
    {"Confirm", QMessageBox::Question},
    {"Error", QMessageBox::Critical},
    {"Warning", QMessageBox::Warning},
}};

struct BoxButton {
    DialogButton button;
    const char* caption;
    QMessageBox::ButtonRole role;
    DialogResult result;
};

// The buttons StandardBox can show; others in the caller's set are skipped. The ampersand marks
// the access key, and the role lets Qt place the button as the desktop's style wants.
constexpr std::array<BoxButton, 4> BoxButtons{{
    {DialogButton::OK, "OK", QMessageBox::AcceptRole, ResultOK},
    {DialogButton::Yes, "&Yes", QMessageBox::YesRole, ResultYes},
    {DialogButton::No, "&No", QMessageBox::NoRole, ResultNo},
    {DialogButton::Cancel, "Cancel", QMessageBox::RejectRole, ResultCancel},
}};

// Notes a close by the close box, which answers Cancel whatever buttons the box has.
class CloseWatcher : public QObject {
public:
    bool closed = false;

protected:
    // Left alone, QMessageBox would take the close as a press of its escape button, and a Yes/No
    // box would answer No. Returning true keeps the event from the box. The cast requires that the
    // filter is installed on dialogs only, and the flag lets a second close event take the normal
    // way.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !closed) {
            closed = true;
            static_cast<QDialog*>(watched)->done(ResultCancel);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

bool Has(DialogButtons buttons, DialogButton button) {
    return (buttons & ButtonBit(button)) != 0;
}

// The order of the candidates decides, not that of the map; null means that none of them was made.
QPushButton* FirstOf(const std::map<DialogButton, QPushButton*>& made,
                     std::initializer_list<DialogButton> candidates) {
    for (DialogButton candidate : candidates)
        if (auto found = made.find(candidate); found != made.end())
            return found->second;
    return nullptr;
}

// A long run without blanks (a line of a damaged file) cannot wrap and would run out of the
// box; a zero-width space after every so many of its characters lets it wrap there.
QString Wrappable(const QString& text) {
    // The space goes in before the character that would exceed the limit, and that character
    // starts the next run at 1. In 100 characters without blanks the 41st and the 81st get one
    // before them; text with shorter runs comes back unchanged.
    constexpr int longestRun = 40;
    QString wrappable;
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestRun) {
            wrappable += QChar(0x200B);
            run = 1;
        }
        wrappable += c;
    }
    return wrappable;
}

// The standard box with the fixed English captions, OK alone when none is asked for. Enter
// presses OK, else Yes; Escape presses Cancel, else No, else OK.
DialogResult StandardBox(QWidget* parent, const QString& title, QMessageBox::Icon icon,
                         const QString& text, DialogButtons buttons) {
    // A set with none of the four known buttons, such as Retry alone, falls back to OK, so the box
    // can always be answered.
    constexpr DialogButtons known = ButtonBit(DialogButton::OK) | ButtonBit(DialogButton::Yes) |
                                    ButtonBit(DialogButton::No) | ButtonBit(DialogButton::Cancel);
    if ((buttons & known) == 0)
        buttons = ButtonBit(DialogButton::OK);
    QMessageBox box(icon, title, Wrappable(text), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    std::map<DialogButton, QPushButton*> made;
    // Keyed by QAbstractButton because that is the type clickedButton() returns.
    std::map<QAbstractButton*, DialogResult> results;
    for (const BoxButton& look : BoxButtons) {
        if (!Has(buttons, look.button))
            continue;
        QPushButton* button = box.addButton(QString::fromLatin1(look.caption), look.role);
        made[look.button] = button;
        results[button] = look.result;
    }
    if (QPushButton* button = FirstOf(made, {DialogButton::OK, DialogButton::Yes}))
        box.setDefaultButton(button);
    if (QPushButton* button =
            FirstOf(made, {DialogButton::Cancel, DialogButton::No, DialogButton::OK}))
        box.setEscapeButton(button);

    // The box sizes itself to its text; a short one would cut its title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(TitleRoom(title), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    CloseWatcher watcher;
    box.installEventFilter(&watcher);
    box.exec();
    // This must come before the lookup: after a close by the close box there may be no clicked
    // button, and at() throws for a key that is not in the map.
    if (watcher.closed || !box.clickedButton())
        return ResultCancel;
    return results.at(box.clickedButton());
}

// The folders to go through and the files that may be run. The dialog's own permission filter
// cannot say this: given only "executable" it hides every readable or writable entry.
class ProgramsFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Folders stay in the list whatever their permissions, or the user could not walk to a
    // program. With a source other than the file system model there is nothing to judge by, so the
    // row is kept.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || (info.isFile() && info.isExecutable());
    }
};

std::optional<std::string> FileName(QWidget* parent, const FileDialogRequest& request,
                                    QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, DisplayText(request.title));
    // The proxy model set below works only in Qt's own dialog; a native one would ignore it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The option is phrased the other way round from the request, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.askOverwrite);
    if (!request.filter.empty())
        dialog.setNameFilter(DisplayText(request.filter));
    // The dialog is the filter's parent and deletes it.
    if (request.programsOnly)
        dialog.setProxyModel(new ProgramsFilter(&dialog));
    dialog.setDefaultSuffix(DisplayText(request.defaultExtension));
    if (!request.initialFolder.empty())
        dialog.setDirectory(DisplayText(request.initialFolder));
    // After the folder, because a name without a path is looked up in the dialog's current folder.
    if (!request.initialName.empty())
        dialog.selectFile(DisplayText(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return StoredText(dialog.selectedFiles().constFirst());
}

} // namespace

// Both kinds of slash end the folder part. Only the last extension goes, and a dot in first place
// is kept, so ".tool" does not become empty: "C:\Apps\myPROG.exe" gives "Myprog", "/opt/a.b.c"
// gives "A.b".
std::string ApplicationTitle(std::string_view programFile) {
    const std::size_t slash = programFile.find_last_of("/\\");
    std::string title(slash == std::string_view::npos ? programFile
                                                      : programFile.substr(slash + 1));
    if (const std::size_t dot = title.rfind('.'); dot != std::string::npos && dot > 0)
        title.resize(dot);
    // Everything is lowered first and the first character raised afterwards; the other order would
    // undo the capital.
    for (char& c : title)
        c = LowerChar(c);
    if (!title.empty())
        title.front() = UpperChar(title.front());
    return title;
}

// The comparison is by byte value: letters and digits lie above the full stop, so "Error 5"
// becomes "Error 5.", while a message ending in "." or ")" stays as it is. The cast makes bytes
// from 0x80 up count as high rather than negative where char is signed. An empty message stays
// empty.
std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

// parent_ is a QPointer and turns null if the widget is destroyed first; later dialogs then open
// without a parent.
QtUserDialogs::QtUserDialogs(QWidget* parent) : parent_(parent) {}

// Defined here, where ProgressWindow is a complete type, because the unique_ptr needs that to
// delete it.
QtUserDialogs::~QtUserDialogs() = default;

DialogResult QtUserDialogs::messageBox(const std::string& text, MessageKind kind,
                                       DialogButtons buttons) {
    const BoxLook& look = BoxLooks[static_cast<std::size_t>(kind)];
    const DialogResult result = StandardBox(parent_, QString::fromLatin1(look.title), look.icon,
                                            MessageText(text), buttons);
    questionAnswered();
    return result;
}

DialogResult QtUserDialogs::messageDialog(const std::string& text, DialogKind kind,
                                          DialogButtons buttons, DialogButton focusButton,
                                          int helpContext) {
    const DialogResult result =
        MessageDialog(text, kind, buttons, focusButton, helpContext, parent_);
    questionAnswered();
    return result;
}

// Retry can come from the button or from present() turning true while the question is open; the
// caller cannot tell the two apart. Escape and the close box both answer Cancel.
DialogResult QtUserDialogs::askForFile(const std::string& text,
                                       const std::function<bool()>& present) {
    const DialogResult result = MessageDialog(
        text, DialogKind::Error, ButtonBit(DialogButton::Retry) | ButtonBit(DialogButton::Cancel),
        DialogButton::Retry, 0, parent_, present);
    questionAnswered();
    return result;
}

void QtUserDialogs::errorBox(const std::string& message) {
    StandardBox(parent_, DisplayText(ApplicationTitle(ProgramFilePath())), QMessageBox::Critical,
                MessageText(ErrorBoxText(message)), ButtonBit(DialogButton::OK));
}

std::optional<std::string> QtUserDialogs::openFileName(const FileDialogRequest& request) {
    return FileName(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtUserDialogs::saveFileName(const FileDialogRequest& request) {
    return FileName(parent_, request, QFileDialog::AcceptSave);
}

// An accepted empty line gives an empty string, a cancelled dialog gives nullopt, so callers can
// tell the two apart. The prompt goes through MessageText because it may hold carriage returns.
std::optional<std::string> QtUserDialogs::inputText(const std::string& caption,
                                                    const std::string& prompt,
                                                    const std::string& initial) {
    QInputDialog dialog(parent_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(DisplayText(caption));
    dialog.setLabelText(MessageText(prompt));
    dialog.setTextValue(DisplayText(initial));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return StoredText(dialog.textValue());
}

bool QtUserDialogs::editTrack(const std::string& fileName, std::string& artist, std::string& album,
                              std::string& track) {
    return EditTrackDialog(parent_, fileName, artist, album, track);
}

void QtUserDialogs::importInfo(TImportInfo& dialog) {
    ImportInfoForm form(dialog, *this, parent_);
    form.exec();
}

// This object is passed twice, once for general questions and once for editing a track, so what
// the form asks comes back to the methods here.
void QtUserDialogs::importTracks(TImportTracks& dialog) {
    ImportTracksForm form(dialog, *this, *this, parent_);
    form.exec();
}

// A progress window still present is replaced. The new one stays hidden until showProgress() has
// reported for long enough; with neither an active dialog nor a parent it blocks the whole
// application.
void QtUserDialogs::startProgress(const std::string& title) {
    // Over the dialog whose work it is, when one is open, so that the dialog waits for it too.
    QWidget* active = QApplication::activeModalWidget();
    progress_ = std::make_unique<ProgressWindow>(active ? active : parent_.data(), title);
}

// Without a progress window the answer is true, so work reported outside startProgress() and
// endProgress() simply goes on.
bool QtUserDialogs::showProgress(std::int64_t done, std::int64_t total, const std::string& text) {
    return !progress_ || progress_->report(done, total, text);
}

void QtUserDialogs::questionAnswered() {
    if (progress_)
        progress_->questionAnswered();
}

// Destroying the window is what closes it, since Cancel only sets a flag; the work must get here
// after a cancel too.
void QtUserDialogs::endProgress() {
    progress_.reset();
}

bool QtUserDialogs::showSetup(SetupEditor& setup) {
    TSetupForm form(setup, parent_);
    return form.exec() == QDialog::Accepted;
}

std::optional<std::string> QtUserDialogs::pickFolder(const std::string& start) {
    // Over the setup dialog that asks for it, which is then the active window.
    QWidget* active = QApplication::activeModalWidget();
    return PickFolder(start, active ? active : parent_.data());
}

// paint runs before this returns and draws on a printer that lives on the stack, so it must not
// keep the reference. False means the user cancelled and paint was not called; true means that it
// ran, not that a page came out.
bool QtUserDialogs::print(const std::string& document,
                          const std::function<void(QPagedPaintDevice&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DisplayText(document));
    QPrintDialog dialog(&printer, parent_.data());
    dialog.setWindowTitle("Print CD Insert");
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paint(printer);
    return true;
}

} // namespace kavro
