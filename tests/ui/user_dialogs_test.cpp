/*
 * Checks the dialogs that QtUserDialogs puts on the screen, and the helpers that make error texts
 * and window titles. A dialog call blocks until its window closes, so a test first hands WhenModal
 * a function and then makes the call. That function runs while the window is open, copies what it
 * shows into local variables and closes it with a click or a key. The expectations after the call
 * compare those copies and the returned answer. The tests of escaped errors use scripted dialogs
 * instead and open no window.
 */
#include "ui/application.h"
#include "ui/dialogs/qt_user_dialogs.h"
#include "ui/window_place.h"

#include "modal_driver.h"
#include "qt_print.h"
#include "scripted_dialogs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kavro {
namespace {

using test::Click;
using test::CloseBox;
using test::PressKey;
using test::TypeText;
using test::WhenModal;

// The caption must match exactly, with the ampersand that marks its shortcut letter: Yes is found
// as "&Yes", OK as plain "OK". Null means that no button has it.
QPushButton* ButtonCaptioned(QWidget* window, const QString& caption) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

// Only visible buttons count, so the window must still be open. Sorting makes the result
// independent of the button order, which differs between desktop styles; "&" sorts before the
// letters.
std::vector<QString> Captions(QWidget* window) {
    std::vector<QString> captions;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible())
            captions.push_back(button->text());
    std::sort(captions.begin(), captions.end());
    return captions;
}

struct ErrorTextCase {
    const char* message;
    const char* shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorBoxTextTest, AddsAFullStopAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

// The last character decides: a full stop is added when its code is above that of "." (46). So "/"
// (47), "5" and "?" get one, while "!" (33), ")" (41) and "-" (45) do not. The accented letter
// ends in byte 0xA9, which must count as a high value and not as a negative char. An empty message
// has no last character and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    ::testing::Values(ErrorTextCase{"Disk not ready", "Disk not ready."},
                      ErrorTextCase{"Done.", "Done."}, ErrorTextCase{"Really?", "Really?."},
                      ErrorTextCase{"Error 5", "Error 5."}, ErrorTextCase{"C:/", "C:/."},
                      ErrorTextCase{"Stop!", "Stop!"}, ErrorTextCase{"(code 2)", "(code 2)"},
                      ErrorTextCase{"a -", "a -"}, ErrorTextCase{"Caf\xc3\xa9", "Caf\xc3\xa9."},
                      ErrorTextCase{"", ""}));

struct TitleCase {
    const char* programFile;
    const char* title;
};

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, IsTheProgramNameCapitalised) {
    EXPECT_EQ(ApplicationTitle(GetParam().programFile), GetParam().title);
}

// Folders are cut off at either kind of slash, then the extension goes, and the rest gets one
// capital and small letters: "/opt/MyCat.bin" gives "Mycat". A dot at the very start does not
// begin an extension, so ".hidden" stays whole.
INSTANTIATE_TEST_SUITE_P(Programs, ApplicationTitleTest,
                         ::testing::Values(TitleCase{"/usr/lib/kavro/kavro", "Kavro"},
                                           TitleCase{"C:\\KAVRO\\KAVRO.EXE", "Kavro"},
                                           TitleCase{"/opt/MyCat.bin", "Mycat"},
                                           TitleCase{"kavro", "Kavro"},
                                           TitleCase{"/home/me/.hidden", ".hidden"}));

// What a standard box showed, and how it was answered.
struct SeenBox {
    QString title;
    QString text;
    // None of the kinds tested expects NoIcon, so a box that was never seen fails the comparison.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<QString> captions;
    QString defaultCaption;
};

// Call it before the box is answered: the buttons must still be visible, and the copies outlive
// the box. The default caption stays empty if the box has no default button.
SeenBox LookAt(QMessageBox* box) {
    SeenBox seen{box->windowTitle(), box->text(), box->icon(), Captions(box), {}};
    if (box->defaultButton())
        seen.defaultCaption = box->defaultButton()->text();
    return seen;
}

struct KindCase {
    MessageKind kind;
    const char* title;
    QMessageBox::Icon icon;
};

class MessageBoxKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(MessageBoxKindTest, HasTheFixedTitleAndTheKindsIcon) {
    SeenBox seen;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        seen = LookAt(box);
        Click(ButtonCaptioned(box, "OK"));
    });
    QtUserDialogs dialogs;
    EXPECT_EQ(
        dialogs.messageBox("KAVRO.INI\rNisam nasao!", GetParam().kind, ButtonBit(DialogButton::OK)),
        ResultOK);
    EXPECT_EQ(seen.title, GetParam().title);
    EXPECT_EQ(seen.icon, GetParam().icon);
    // The lone carriage return in the message has become a line feed.
    EXPECT_EQ(seen.text, "KAVRO.INI\nNisam nasao!");
    EXPECT_EQ(seen.captions, (std::vector<QString>{"OK"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBoxKindTest,
    ::testing::Values(KindCase{MessageKind::Information, "Information", QMessageBox::Information},
                      KindCase{MessageKind::Confirm, "Confirm", QMessageBox::Question},
                      KindCase{MessageKind::Error, "Error", QMessageBox::Critical},
                      KindCase{MessageKind::Warning, "Warning", QMessageBox::Warning}));

// Buttons are bits in a mask, so a set can be extended with another OR, as the captions test does
// with OK.
constexpr DialogButtons YesNo = ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No);
constexpr DialogButtons YesNoCancel = YesNo | ButtonBit(DialogButton::Cancel);

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The act function has to close the box, or messageBox does not return.
struct BoxAnswer {
    const char* name;
    DialogButtons buttons;
    std::function<void(QMessageBox*)> act;
    int result;
};

// The lambda keeps only the pointer and runs later, so the caption must live that long; string
// literals do.
std::function<void(QMessageBox*)> ClickOn(const char* caption) {
    return [caption](QMessageBox* box) { Click(ButtonCaptioned(box, caption)); };
}

class MessageBoxAnswerTest : public ::testing::TestWithParam<BoxAnswer> {};

TEST_P(MessageBoxAnswerTest, AnswersTheResultCode) {
    WhenModal<QMessageBox>(GetParam().act);
    QtUserDialogs dialogs;
    EXPECT_EQ(dialogs.messageBox("Delete?", MessageKind::Confirm, GetParam().buttons),
              GetParam().result);
}

// Escape means Cancel if that button is offered and No if there is only Yes and No. Closing the
// window answers ResultCancel even for a box without a Cancel button.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxAnswerTest,
    ::testing::Values(BoxAnswer{"Yes", YesNoCancel, ClickOn("&Yes"), ResultYes},
                      BoxAnswer{"No", YesNoCancel, ClickOn("&No"), ResultNo},
                      BoxAnswer{"Cancel", YesNoCancel, ClickOn("Cancel"), ResultCancel},
                      BoxAnswer{"EnterPressesYes", YesNoCancel,
                                [](QMessageBox* box) { PressKey(box, Qt::Key_Return); }, ResultYes},
                      BoxAnswer{"EscapePressesCancel", YesNoCancel,
                                [](QMessageBox* box) { PressKey(box, Qt::Key_Escape); },
                                ResultCancel},
                      BoxAnswer{"EscapeWithoutCancelPressesNo", YesNo,
                                [](QMessageBox* box) { PressKey(box, Qt::Key_Escape); }, ResultNo},
                      BoxAnswer{"CloseBoxAnswersCancel", YesNo,
                                [](QMessageBox* box) { CloseBox(box); }, ResultCancel}),
    [](const ::testing::TestParamInfo<BoxAnswer>& info) { return std::string(info.param.name); });

TEST(MessageBoxTest, CaptionsAreTheFixedEnglishOnes) {
    SeenBox seen;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        seen = LookAt(box);
        CloseBox(box);
    });
    QtUserDialogs dialogs;
    dialogs.messageBox("Save?", MessageKind::Confirm, YesNoCancel | ButtonBit(DialogButton::OK));
    EXPECT_EQ(seen.captions, (std::vector<QString>{"&No", "&Yes", "Cancel", "OK"}));
    // OK is preferred to Yes as the default; without OK, Enter presses Yes, as the answers above
    // show.
    EXPECT_EQ(seen.defaultCaption, "OK");
}

// A short notice still leaves its title room in a window manager's title bar.
TEST(MessageBoxTest, AShortBoxIsWideEnoughForItsTitle) {
    // The one-letter message needs almost no width itself, so it is the title that must set the
    // lower limit.
    QtUserDialogs dialogs;
    int width = 0;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        width = box->width();
        PressKey(box, Qt::Key_Return);
    });
    dialogs.messageBox("x", MessageKind::Information, ButtonBit(DialogButton::OK));
    EXPECT_GE(width, TitleRoom("Information"));
}

// With automatic format detection Qt would take the tags for markup and show bold text. The plain
// format keeps the tags and the ampersand as they were written.
TEST(MessageBoxTest, MessageIsShownAsPlainText) {
    SeenBox seen;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        seen = LookAt(box);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        CloseBox(box);
    });
    QtUserDialogs dialogs;
    dialogs.messageBox("<b>Rock & Roll</b>", MessageKind::Information, ButtonBit(DialogButton::OK));
    EXPECT_EQ(seen.text, "<b>Rock & Roll</b>");
}

// A long line of a damaged file wraps inside a box that fits the screen.
TEST(MessageBoxTest, LongRunsWithoutBlanksWrapInsideTheScreen) {
    int boxWidth = 0, textWidth = 0, screenWidth = 0;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        screenWidth = box->screen()->availableGeometry().width();
        boxWidth = box->width();
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        // The label is found by the object name Qt gives it inside the box. If that name is not
        // found, the width is set to one more than the screen's, which cannot fit in a box that
        // passes the first check, so the test fails instead of passing unmeasured.
        textWidth = label ? label->minimumSizeHint().width() : screenWidth + 1;
        CloseBox(box);
    });
    QtUserDialogs dialogs;
    // 12 characters with blanks and then 243 without, 255 in all: wrapping at blanks alone could
    // not break the long run.
    dialogs.messageBox("CD1; 01:00; " + std::string(243, 'x'), MessageKind::Information,
                       ButtonBit(DialogButton::OK));
    EXPECT_LE(boxWidth, screenWidth);
    EXPECT_LE(textWidth, boxWidth);
}

TEST(ErrorBoxTest, ShowsTheMessageWithAStopIconUnderTheApplicationTitle) {
    SeenBox seen;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        seen = LookAt(box);
        PressKey(box, Qt::Key_Return);
    });
    QtUserDialogs dialogs;
    dialogs.errorBox("Disk not ready");
    // This is the capitalised name of the test program, so renaming the program changes the
    // expected title.
    EXPECT_EQ(seen.title, "Ui_user_dialogs_test");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, "Disk not ready.");
    EXPECT_EQ(seen.captions, (std::vector<QString>{"OK"}));
}

class FileDialogTest : public ::testing::Test {
protected:
    // The check is in SetUp because a fatal failure there keeps the test body from running, which
    // an ASSERT in a constructor cannot do.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    std::string PathOf(const QString& name) const {
        return QDir(folder.path()).filePath(name).toStdString();
    }
    void MakeFile(const QString& name) const {
        QFile file(QString::fromStdString(PathOf(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir folder;
    FileDialogRequest request{"Save selection", "Selection files (*.m3c)", "m3c", "", false};
    QtUserDialogs dialogs;
};

TEST_F(FileDialogTest, SaveStartsAtTheInitialNameAndAddsTheDefaultExtension) {
    // The name has no extension, so accepting it unchanged must answer "list.m3c".
    request.initialName = PathOf("list");
    QString title;
    QStringList filters;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        PressKey(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.saveFileName(request), PathOf("list.m3c"));
    EXPECT_EQ(title, "Save selection");
    EXPECT_EQ(filters, QStringList{"Selection files (*.m3c)"});
}

TEST_F(FileDialogTest, SaveOverAnExistingFileAsksWhenAskOverwrite) {
    MakeFile("old.m3c");
    request.initialName = PathOf("old.m3c");
    request.askOverwrite = true;
    QString question;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        // The handler for the question is set before Return is pressed, because Return brings the
        // question up. Escape declines the overwrite and leaves the file dialog open, so a second
        // Escape is needed to end it without an answer.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            PressKey(box, Qt::Key_Escape);
        });
        PressKey(dialog, Qt::Key_Return);
        PressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.saveFileName(request), std::nullopt);
    EXPECT_THAT(question.toStdString(), ::testing::HasSubstr("already exists"));
}

TEST_F(FileDialogTest, SaveOverAnExistingFileAsksNothingOtherwise) {
    MakeFile("old.m3c");
    request.initialName = PathOf("old.m3c");
    // Return alone must finish the dialog; no handler waits for a question.
    WhenModal<QFileDialog>([](QFileDialog* dialog) { PressKey(dialog, Qt::Key_Return); });
    EXPECT_EQ(dialogs.saveFileName(request), PathOf("old.m3c"));
}

TEST_F(FileDialogTest, OpenAnswersTheTypedFile) {
    MakeFile("rock.m3c");
    request.initialName = PathOf("pop.m3c");
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        // Selects the proposed "pop.m3c" so that typing replaces it. The typed name has no folder,
        // and the answer gets the one of the initial name.
        PressKey(dialog, Qt::Key_A, Qt::ControlModifier);
        TypeText(dialog, "rock.m3c");
        PressKey(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.openFileName(request), PathOf("rock.m3c"));
}

// Choosing a program: the folders to go through and the files that may be run are listed, the
// proposed name (an old setting, perhaps not there at all) selected or not.
TEST_F(FileDialogTest, ProgramsOnlyListsFoldersAndRunnableFiles) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("Players"));
    MakeFile("run");
    MakeFile("notes.txt");
    // The owner's execute right is what sets "run" apart from "notes.txt", which must not be
    // listed.
    QFile(QString::fromStdString(PathOf("run")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    request = {"Select External Player", "MP3 Players (*)", "", "winamp.exe", false};
    // Set after the assignment above, which replaces the whole request and would reset both
    // fields.
    request.initialFolder = folder.path().toStdString();
    request.programsOnly = true;
    QStringList listed;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* view = dialog->findChild<QListView*>("listView");
        ASSERT_NE(view, nullptr);
        const QDeadlineTimer deadline(5000);
        // Qt reads the folder in the background and adds rows as events arrive, so events are
        // processed until both expected entries are there. After five seconds the loop gives up,
        // and the comparison below shows what was listed.
        while (view->model()->rowCount(view->rootIndex()) < 2 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        PressKey(dialog, Qt::Key_Escape);
    });
    dialogs.openFileName(request);
    // Only the set of names matters, not the order in which the view lists them.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"Players", "run"}));
}

TEST_F(FileDialogTest, CancelledDialogAnswersNothing) {
    WhenModal<QFileDialog>([](QFileDialog* dialog) { PressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.openFileName(request), std::nullopt);
}

TEST(InputTextTest, AnswersTheEditedText) {
    QString title, prompt, initial;
    std::vector<QString> captions;
    WhenModal<QInputDialog>([&](QInputDialog* dialog) {
        title = dialog->windowTitle();
        prompt = dialog->findChild<QLabel*>()->text();
        initial = dialog->findChild<QLineEdit*>()->text();
        captions = Captions(dialog);
        // End drops any selection and puts the cursor behind "ROCK", so the typed " 2" is appended
        // instead of replacing the text.
        PressKey(dialog, Qt::Key_End);
        TypeText(dialog, " 2");
        PressKey(dialog, Qt::Key_Return);
    });
    QtUserDialogs dialogs;
    EXPECT_EQ(dialogs.inputText("New CD", "CD ID:", "ROCK"), "ROCK 2");
    EXPECT_EQ(title, "New CD");
    EXPECT_EQ(prompt, "CD ID:");
    EXPECT_EQ(initial, "ROCK");
    EXPECT_EQ(captions, (std::vector<QString>{"Cancel", "OK"}));
}

// Cancelling gives no value at all, which a caller can tell from an empty text that was accepted.
TEST(InputTextTest, CancelAnswersNothing) {
    WhenModal<QInputDialog>([](QInputDialog* dialog) { PressKey(dialog, Qt::Key_Escape); });
    QtUserDialogs dialogs;
    EXPECT_EQ(dialogs.inputText("New CD", "CD ID:", "ROCK"), std::nullopt);
}

// An exception_ptr holds any thrown type, so one table can mix standard exceptions with a plain
// int.
struct EscapedCase {
    const char* name;
    std::exception_ptr error;
    const char* shown;
};

class ShowEscapedErrorTest : public ::testing::TestWithParam<EscapedCase> {};

TEST_P(ShowEscapedErrorTest, ShowsTheErrorsMessageInTheErrorBox) {
    ScriptedDialogs dialogs;
    ShowEscapedError(GetParam().error, dialogs);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].what, "errorBox");
    EXPECT_EQ(dialogs.asked[0].text, GetParam().shown);
}

// The texts have no added full stop, since the scripted dialogs record the message as it was
// passed on. An out_of_range is reported by its own message like any standard exception; the int
// 42 carries none and becomes "Unknown error".
INSTANTIATE_TEST_SUITE_P(
    Errors, ShowEscapedErrorTest,
    ::testing::Values(
        EscapedCase{"RuntimeError", std::make_exception_ptr(std::runtime_error("Player error 3")),
                    "Player error 3"},
        EscapedCase{"LogicError", std::make_exception_ptr(std::out_of_range("Row 7")), "Row 7"},
        EscapedCase{"NotAnException", std::make_exception_ptr(42), "Unknown error"}),
    [](const ::testing::TestParamInfo<EscapedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavro
