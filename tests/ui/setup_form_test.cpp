/*
 * Checks the setup dialog, the folder chooser and the ways the main window opens the setup. The
 * forms are thin views over an editor or picker object, so the tests act on the widgets and then
 * look at that object, or the other way round. Questions go to scripted dialogs, whose answers
 * must be queued before the click that asks. The UI scale and the settings folder's environment
 * variable belong to the whole process, so the fixtures that change them put them back.
 */
#include "ui/dialogs/setup_form.h"

#include "catalog/core/configuration_places.h"
#include "catalog/core/settings.h"
#include "modal_driver.h"
#include "platform/files.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"
#include "ui/dialogs/qt_user_dialogs.h"
#include "ui/dialogs/sel_dir.h"
#include "ui/main/main_form.h"
#include "ui/ui_scale.h"
#include "window_parts.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace kavro {
namespace {

using test::Click;
using test::TypeText;
using test::WhenModal;

// Starts each test with two source paths and a value in each edit, all different, so a value shown
// in the wrong place is noticed.
class SetupFormTest : public ::testing::Test {
protected:
    SetupFormTest() {
        SetUiScale(1.0);
        // Source paths count from 1; SourcePathCount says how many are in use.
        settings.SourcePaths[1] = "E:\\";
        settings.SourcePaths[2] = "/MEDIA/CDROM/";
        settings.SourcePathCount = 2;
        settings.Player = "mpv --force-window";
        settings.CopyPath = "C:\\TEMP\\";
        settings.PlayPath = "/tmp/";
    }
    ~SetupFormTest() override { SetUiScale(std::nullopt); }

    // Copies the texts out, so a single comparison checks the number of rows, their order and
    // their wording.
    std::vector<QString> listRows(const QListWidget* list) const {
        std::vector<QString> rows;
        for (int i = 0; i < list->count(); ++i)
            rows.push_back(list->item(i)->text());
        return rows;
    }

    Settings settings;
    ScriptedDialogs dialogs;
};

TEST_F(SetupFormTest, ShowsTheSettingsUnderTheirCaptions) {
    // The scripted dialogs fill both dialog roles of the editor. The editor is declared before the
    // form that works on it, so it also outlives it.
    SetupEditor setup(settings, dialogs, dialogs);
    TSetupForm form(setup);
    EXPECT_EQ(form.objectName(), "SetupForm");
    EXPECT_EQ(form.windowTitle(), "Setup for KAVRO");
    EXPECT_EQ(form.SourcePathsBox->title(), "Source Drives / CDs");
    EXPECT_EQ(listRows(form.CDPathList), (std::vector<QString>{"E:\\", "/MEDIA/CDROM/"}));
    // No path is selected at first, though the list has rows.
    EXPECT_EQ(form.CDPathList->currentRow(), -1);
    EXPECT_EQ(form.Player->text(), "mpv --force-window");
    EXPECT_EQ(form.CopyToHDPath->text(), "C:\\TEMP\\");
    EXPECT_EQ(form.PlayFromHDPath->text(), "/tmp/");
    EXPECT_EQ(form.AddPath->text(), "Add");
    EXPECT_EQ(form.ChangePath->text(), "Change");
    EXPECT_EQ(form.DelPath->text(), "Delete");
    EXPECT_TRUE(form.OkBtn->isDefault());
    EXPECT_EQ(form.size(), form.minimumSize());
    EXPECT_EQ(form.size(), form.maximumSize()); // a fixed dialog frame
}

TEST_F(SetupFormTest, ButtonsAndEditsReachTheEditor) {
    SetupEditor setup(settings, dialogs, dialogs);
    TSetupForm form(setup);
    form.show();
    // QApplication::focusWidget() reports only the active window's focus, which is checked below.
    QApplication::setActiveWindow(&form);

    // Queued first, as the click runs the whole choice before it returns.
    dialogs.folders.push_back("/srv/music");
    Click(form.AddPath);
    EXPECT_EQ(listRows(form.CDPathList).back(), "/srv/music");
    // The new path goes to the end, as the third row, and becomes the current one.
    EXPECT_EQ(form.CDPathList->currentRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(), form.CDPathList);

    form.CDPathList->setCurrentRow(0);
    // Selecting in the list moves the editor's row too, which is the row Delete and Change work
    // on.
    EXPECT_EQ(setup.currentRow(), 0);
    dialogs.answers.push_back(ResultYes);
    Click(form.DelPath);
    EXPECT_EQ(dialogs.asked.back().text, "Remove E:\\ from the Path List ?");
    EXPECT_EQ(listRows(form.CDPathList), (std::vector<QString>{"/MEDIA/CDROM/", "/srv/music"}));
    // The rows below move up, so the current row stays 0 and now means the former second path.
    EXPECT_EQ(form.CDPathList->currentRow(), 0);

    dialogs.folders.push_back("/media/cdrom");
    Click(form.ChangePath);
    // The folder question starts from the path being changed; the answer then replaces it in the
    // same row.
    EXPECT_EQ(dialogs.asked.back().text, "/MEDIA/CDROM/");
    EXPECT_EQ(listRows(form.CDPathList).front(), "/media/cdrom");

    dialogs.names.push_back("/usr/bin/vlc");
    Click(form.ChoosePlayer);
    EXPECT_EQ(form.Player->text(), "/usr/bin/vlc");
    EXPECT_EQ(setup.player, "/usr/bin/vlc");

    form.PlayFromHDPath->setFocus();
    // With all the text selected, the first key replaces "/tmp/"; otherwise the typed path would
    // be added to it.
    form.PlayFromHDPath->selectAll();
    TypeText(&form, "/home/u/play");
    EXPECT_EQ(setup.playFromHDPath, "/home/u/play");
    EXPECT_EQ(setup.copyToHDPath, "C:\\TEMP\\"); // untouched
}

// The real dialogs: the setup form comes up modally and OK or Cancel closes it.
TEST_F(SetupFormTest, TheWindowsDialogsShowTheFormModally) {
    QtUserDialogs real;
    SetupEditor setup(settings, dialogs, dialogs);
    // Has to be arranged before showSetup(), which does not return until the form closes; the
    // click then comes from within the form's own event loop. It serves one showing, so the second
    // one arranges its own.
    WhenModal<TSetupForm>([](TSetupForm* form) { Click(form->OkBtn); });
    EXPECT_TRUE(real.showSetup(setup));
    WhenModal<TSetupForm>([](TSetupForm* form) { Click(form->CancelBtn); });
    EXPECT_FALSE(real.showSetup(setup));
}

// Offers three drives: the root, a mounted disk with two folders, and a drive without a mounted
// place. Rock and jazz differ in the case of their first letter, which shows that the list sorts
// without regard to case.
class SelDirTest : public ::testing::Test {
protected:
    SelDirTest() {
        SetUiScale(1.0);
        std::filesystem::create_directories(folder.path() / "disk/Rock");
        std::filesystem::create_directories(folder.path() / "disk/jazz");
        drives = {{"/", "", "", true},
                  {folder.file("disk"), "MUSIC", "/dev/sdb1", true},
                  {"", "", "/dev/sr1", false}};
    }
    ~SelDirTest() override { SetUiScale(std::nullopt); }

    TempFolder folder;
    std::vector<Drive> drives;
};

// Enter opens the highlighted folder, so the keyboard goes down level by level; OK, or its
// Alt+O, chooses the open folder.
TEST_F(SelDirTest, EnterOpensTheFolderAndOkChoosesIt) {
    // Only this test has a folder below Rock; elsewhere Rock is expected to have none.
    std::filesystem::create_directories(folder.path() / "disk/Rock/Live");
    FolderPicker picker(drives, folder.file("disk"));
    TSelDir dialog(picker);
    dialog.show();
    dialog.activateWindow();
    // The focus and the Alt shortcut need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.Dirs);
    // The rows are disk, jazz, Rock. Once Rock is open they are disk, Rock, Live, so row 2 is
    // again the folder to go into.
    dialog.Dirs->setCurrentRow(2); // Rock
    QTest::keyClick(dialog.Dirs, Qt::Key_Return);
    // Enter must reach the list and not press the default button, which would close the dialog.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(picker.folder(), folder.file("disk/Rock"));
    dialog.Dirs->setCurrentRow(2); // Live
    // The keypad's Enter is a key code of its own, so it is tried apart from Return.
    QTest::keyClick(dialog.Dirs, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(picker.folder(), folder.file("disk/Rock/Live"));
    // Still 0, so neither of the two keys has accepted the dialog.
    EXPECT_EQ(dialog.result(), 0);
    QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
    // Gives up after about a second, 100 waits of 10 ms.
    for (int wait = 0; wait < 100 && dialog.isVisible(); ++wait)
        QTest::qWait(10); // a shortcut presses its button after a moment
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosen(), folder.file("disk/Rock/Live"));
}

// The folders down to the open one look open; its sub-folders look closed.
TEST_F(SelDirTest, OpenAndClosedFoldersHaveTheirOwnIcons) {
    FolderPicker picker(drives, folder.file("disk"));
    TSelDir dialog(picker);
    ASSERT_EQ(dialog.Dirs->count(), 3);
    // QIcon has no comparison, so the icons are drawn at 16 pixels and their images compared.
    const auto image = [&](int row) { return dialog.Dirs->item(row)->icon().pixmap(16).toImage(); };
    EXPECT_FALSE(image(0).isNull());
    EXPECT_NE(image(0), image(1)); // the open folder and a sub-folder
    EXPECT_EQ(image(1), image(2)); // two sub-folders
}

TEST_F(SelDirTest, ShowsDrivesAndFoldersAndOpensTheActivatedOne) {
    FolderPicker picker(drives, folder.file("disk"));
    TSelDir dialog(picker);
    EXPECT_EQ(dialog.windowTitle(), "Select Path");
    ASSERT_EQ(dialog.Drives->count(), 3);
    EXPECT_EQ(dialog.Drives->itemText(1).toStdString(), folder.file("disk") + "  [MUSIC]");
    // The root also contains the folder, but the drive mounted nearer to it is the one selected.
    EXPECT_EQ(dialog.Drives->currentIndex(), 1);
    ASSERT_EQ(dialog.Dirs->count(), 3);
    EXPECT_EQ(dialog.Dirs->item(2)->text(), "   Rock");

    // Sends the list's signal directly, as a double click or Enter would.
    emit dialog.Dirs->itemActivated(dialog.Dirs->item(2));
    EXPECT_EQ(picker.chosen(), folder.file("disk/Rock"));
    // Just disk and Rock are left: the folders beside the open one are no longer listed.
    EXPECT_EQ(dialog.Dirs->count(), 2);
    EXPECT_EQ(dialog.Dirs->currentRow(), 1);

    // A drive with no place for its discs: an empty list and nothing to confirm.
    dialog.Drives->setCurrentIndex(2);
    // Setting the index from code does not emit activated(), which Qt keeps for the user's choice,
    // so it is sent by hand.
    emit dialog.Drives->activated(2);
    EXPECT_EQ(dialog.Dirs->count(), 0);
    EXPECT_FALSE(dialog.OkBtn->isEnabled());
    emit dialog.Drives->activated(1);
    EXPECT_TRUE(dialog.OkBtn->isEnabled());
    // Coming back to the drive finds the folder that was open there, not the drive's top.
    EXPECT_EQ(picker.chosen(), folder.file("disk/Rock"));
}

// The window's "&Setup" item and its tool button open the setup; OK writes the settings.
TEST(SetupFromTheWindow, TheItemAndTheToolButtonOpenIt) {
    TempFolder folder;
    ScriptedDialogs dialogs;
    TMainForm form({}, &dialogs);
    // Points the window's settings at the temporary folder before a setup can write any.
    form.state().configuration = {folder.file("program/"), folder.file("user/")};
    EXPECT_TRUE(Part<QAction>(form, "setupAction")->isEnabled());
    EXPECT_TRUE(Part<QToolButton>(form, "SetupBtn")->isEnabled());

    int shown = 0;
    // Plays the user: the same edit both times, refused the first time and confirmed the second.
    // So the first showing must leave no file and the second must write one.
    dialogs.setup = [&](SetupEditor& setup) {
        ++shown;
        setup.copyToHDPath = "/home/u/copy";
        return shown == 2;
    };
    Part<QAction>(form, "setupAction")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("user/KAVRO.INI")));
    Part<QToolButton>(form, "SetupBtn")->click();
    EXPECT_EQ(shown, 2);
    // The path was entered without its closing slash; confirming adds it, in the settings and in
    // the file.
    EXPECT_EQ(form.state().settings.CopyPath, "/home/u/copy/");
    EXPECT_NE(TempFolder::read(folder.file("user/KAVRO.INI")).find("CopyPath=/home/u/copy/\r\n"),
              std::string::npos);
}

// The user's settings folder of one test, in place of the one the tests run with.
class UserSettingsFolder {
public:
    UserSettingsFolder() {
        // Copied into a string before setenv(), which may make the pointer from getenv() invalid.
        // No value at all is kept apart from an empty one, so the destructor can restore either.
        const char* saved = std::getenv("XDG_CONFIG_HOME");
        saved_ = saved ? std::optional<std::string>(saved) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    }
    ~UserSettingsFolder() {
        // Runs before the folder member is destroyed, so the variable no longer names it by then.
        saved_ ? ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    }
    void write(const std::string& ini) const { folder.write("kavro/KAVRO.INI", ini); }

private:
    TempFolder folder;
    std::optional<std::string> saved_;
};

// Every test here starts with an empty settings folder and a setup that counts its showings and
// cancels.
class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's own folder is searched for settings too, so a file there would make each
        // start an ordinary one.
        if (FilePresent(ConfigurationPlaces::OfThisProgram().programFolder + "KAVRO.INI"))
            GTEST_SKIP() << "a KAVRO.INI lies beside the tests (the demo's?)";
        dialogs.setup = [this](SetupEditor&) {
            ++setupShown;
            return false;
        };
    }

    // Part of the fixture, so the variable is set before a test builds its window and is restored
    // only after that window has gone.
    UserSettingsFolder userSettings;
    ScriptedDialogs dialogs;
    int setupShown = 0;
};

// No KAVRO.INI anywhere: nothing is said; the setup opens once, after the splash.
TEST_F(FirstStartTest, OpensTheSetupOnceTheSplashHasGone) {
    TMainForm form({}, &dialogs);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(form.state().CatalogueFileName, "<NEW>");
    form.ShowSplash();
    form.OfferFirstSetup();
    QApplication::processEvents();
    // The offer is remembered but held back while the splash is up, even with the events run.
    EXPECT_EQ(setupShown, 0);
    form.splash()->close();
    QApplication::processEvents();
    EXPECT_EQ(setupShown, 1);
    // One offer is all there is: a second one opens nothing, although the first setup was
    // cancelled.
    form.OfferFirstSetup();
    QApplication::processEvents();
    EXPECT_EQ(setupShown, 1);
}

TEST_F(FirstStartTest, WithTheSplashGoneTheSetupOpensAtOnce) {
    TMainForm form({}, &dialogs);
    form.OfferFirstSetup();
    // No events are run in between, so the setup opens within the call itself.
    EXPECT_EQ(setupShown, 1);
}

// A settings file of the user's, even one naming no source path, is no first start.
TEST_F(FirstStartTest, ASettingsFileMeansTheUsualStart) {
    userSettings.write("[KAVRO]\r\nPlayer=mpv\r\n");
    TMainForm form({}, &dialogs);
    // The missing source path is still reported at the start; only the offer of the setup is left
    // out.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"KAVRO.INI Nisam nasao!"});
    form.OfferFirstSetup();
    QApplication::processEvents();
    EXPECT_EQ(setupShown, 0);
    EXPECT_EQ(form.state().settings.Player, "mpv");
}

} // namespace
} // namespace kavro
