#include "catalog/settings/folder_picker.h"
#include "catalog/settings/setup.h"
#include "import/import_info.h"
#include "import/import_tracks.h"
#include "modal_driver.h"
#include "scripted_dialogs.h"
#include "ui/dialogs/edit_track.h"
#include "ui/dialogs/import_info_form.h"
#include "ui/dialogs/import_tracks_form.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/progress_window.h"
#include "ui/dialogs/qt_user_dialogs.h"
#include "ui/dialogs/sel_dir.h"
#include "ui/dialogs/setup_form.h"
#include "ui/main/main_form.h"
#include "ui/tools/duplicates_window.h"
#include "ui/ui_scale.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kavro {
namespace {

// Whether a screen reader has a name to read for the control: its own or its label's. On Linux
// a drop-down list reads as its entry, and its label is told apart as the one it is labelled by.
bool Named(QWidget* control) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    if (qobject_cast<QComboBox*>(control))
        return !control->accessibleName().isEmpty() ||
               !node->relations(QAccessible::Label).isEmpty();
    return !node->text(QAccessible::Name).trimmed().isEmpty();
}

// The controls of a window that a user acts on (those that take the focus, and buttons) and
// that a screen reader would read without a name.
std::vector<std::string> UnnamedControls(QWidget& window) {
    window.show();
    std::vector<std::string> unnamed;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool acted = control->focusPolicy() != Qt::NoFocus ||
                           qobject_cast<QAbstractButton*>(control) != nullptr;
        // A drop-down list's own line edit and list are the box's parts.
        const bool part = qobject_cast<QComboBox*>(control->parentWidget()) != nullptr;
        if (acted && !part && control->isVisibleTo(&window) && !Named(control))
            unnamed.push_back(control->metaObject()->className() + std::string(" ") +
                              control->objectName().toStdString());
    }
    return unnamed;
}

class DialogAccessTest : public ::testing::Test {
protected:
    DialogAccessTest() { SetUiScale(1.0); }
    ~DialogAccessTest() override { SetUiScale(std::nullopt); }

    ScriptedDialogs dialogs;
    const std::vector<std::string> none;
};

TEST_F(DialogAccessTest, EditTrack) {
    TEditTrack dialog;
    EXPECT_EQ(UnnamedControls(dialog), none);
}

TEST_F(DialogAccessTest, ImportSource) {
    TImportInfo info;
    ImportInfoForm dialog(info, dialogs);
    EXPECT_EQ(UnnamedControls(dialog), none);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.CDNum)->text(QAccessible::Name),
              "CD ID");
}

TEST_F(DialogAccessTest, ImportTracks) {
    ImportMemory memory;
    TImportTracks logic(memory, "", {"U2-Pop-Discotheque.mp3"});
    ImportTracksForm dialog(logic, dialogs, dialogs);
    EXPECT_EQ(UnnamedControls(dialog), none);
}

TEST_F(DialogAccessTest, MessageDialog) {
    TMessageForm dialog("Insert the CD", DialogKind::Error,
                        ButtonBit(DialogButton::Cancel) | ButtonBit(DialogButton::Retry),
                        DialogButton::Retry);
    EXPECT_EQ(UnnamedControls(dialog), none);
}

TEST_F(DialogAccessTest, Progress) {
    ProgressWindow dialog(nullptr, "Copying");
    EXPECT_EQ(UnnamedControls(dialog), none);
}

TEST_F(DialogAccessTest, FolderPicker) {
    FolderPicker picker({{"/", "", "", true}}, "/");
    TSelDir dialog(picker);
    EXPECT_EQ(UnnamedControls(dialog), none);
}

TEST_F(DialogAccessTest, Setup) {
    Settings settings;
    SetupEditor setup(settings, dialogs, dialogs);
    TSetupForm dialog(setup);
    EXPECT_EQ(UnnamedControls(dialog), none);
}

TEST_F(DialogAccessTest, Duplicates) {
    TMainForm form({}, &dialogs);
    form.showDuplicates();
    ASSERT_TRUE(form.duplicatesWindow());
    EXPECT_EQ(UnnamedControls(*form.duplicatesWindow()), none);
}

TEST_F(DialogAccessTest, TextPrompt) {
    // The find prompt and the insert's title ask through it.
    QtUserDialogs real;
    std::vector<std::string> unnamed = {"not shown"};
    test::WhenModal<QInputDialog>([&](QInputDialog* shown) {
        unnamed = UnnamedControls(*shown);
        shown->reject();
    });
    real.inputText("Find", "Pronajdi Pejac ili Pesna", "");
    EXPECT_EQ(unnamed, none);
}

// Enter presses the default button and Escape the cancel button, wherever the focus is in the
// fields.
TEST_F(DialogAccessTest, EnterAndEscapeAreTheButtonsTheySay) {
    Settings settings;
    SetupEditor setup(settings, dialogs, dialogs);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        const int expected = key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted;
        TEditTrack edit;
        edit.Album->setFocus();
        test::WhenModal<TEditTrack>([key](TEditTrack* shown) { test::PressKey(shown, key); });
        EXPECT_EQ(edit.exec(), expected) << "edit, key " << key;
        TSetupForm setupForm(setup);
        setupForm.Player->setFocus();
        test::WhenModal<TSetupForm>([key](TSetupForm* shown) { test::PressKey(shown, key); });
        EXPECT_EQ(setupForm.exec(), expected) << "setup, key " << key;
    }
}

} // namespace
} // namespace kavro
