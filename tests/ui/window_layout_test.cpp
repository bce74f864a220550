/*
 * Checks that the main window's place, divider and column widths survive a save and a reload, and
 * which path the layout file gets. The layout tests share one file path in a temporary folder: one
 * window saves to it, or the test writes it by hand, and open() reads it back into a new window.
 * Where the expected result is the untouched design, a second window that is given no file
 * supplies the numbers. The path tests instead change the user's environment variables and look at
 * what WindowLayoutFile() returns and does to files on disk.
 */
#include "ui/main/window_layout.h"

#include "scripted_dialogs.h"
#include "temp_folder.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/main/main_form.h"
#include "ui/ui_scale.h"
#include "window_parts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace kavro {
namespace {

using testing::ElementsAre;

class WindowLayoutTest : public testing::Test {
protected:
    // Small enough that the window fits the test screen wherever it is put.
    WindowLayoutTest() { SetUiScale(0.5); }
    // The scale is set through a free function and outlasts the fixture, so it is cleared here for
    // the tests that follow.
    ~WindowLayoutTest() override { SetUiScale(std::nullopt); }

    // A window as the program opens it, with what the file remembers.
    std::unique_ptr<TMainForm> open() {
        auto form = std::make_unique<TMainForm>(std::vector<std::string>{}, &dialogs);
        // The place is restored before show(), the lists only after the events have run, when the
        // splitter and headers have their real widths to work with.
        RestoreWindowPlace(*form, file);
        form->show();
        QApplication::processEvents();
        form->restoreListLayout(file);
        return form;
    }

    // The last section is left out: a header of four sections gives three widths, and one with a
    // single section or none gives an empty list.
    static std::vector<int> Columns(const TTabHeader* header) {
        std::vector<int> widths;
        for (int i = 0; i + 1 < header->count(); ++i)
            widths.push_back(header->sectionWidth(i));
        return widths;
    }

    TempFolder folder;
    // Built from folder, so it must stay declared after it. This only names the path; a test that
    // wants contents writes them itself.
    QString file = QString::fromStdString(folder.file("config/kavro/window.ini"));
    ScriptedDialogs dialogs;
};

TEST_F(WindowLayoutTest, SizePlaceDividerAndColumnsComeBackNextTime) {
    std::vector<int> catalogueColumns, selectionColumns;
    {
        // This window is destroyed at the end of the block, so the next one can learn the layout
        // only from the file.
        auto form = open();
        form->setGeometry(40, 30, 700, 400);
        QApplication::processEvents();
        QSplitter& lists = *Part<QSplitter>(*form, "ListsSplitter");
        // The sizes and the handle add up to the splitter's full width. Otherwise QSplitter would
        // share out the difference and the left list would not be exactly 200 wide.
        lists.setSizes({200, lists.width() - 200 - lists.handleWidth()});
        // setSizes() does not emit splitterMoved as a drag does, so the alignment is asked for
        // here, before the column widths are set.
        form->alignToLists();
        Part<TTabHeader>(*form, "CatalogueHeader")->setSectionWidth(0, 90);
        Part<TTabHeader>(*form, "CatalogueHeader")->setSectionWidth(1, 70);
        Part<TTabHeader>(*form, "SelectionHeader")->setSectionWidth(1, 150);
        // Read back after all the changes, because the third width is not set by the test and has
        // to be taken from the form.
        catalogueColumns = Columns(Part<TTabHeader>(*form, "CatalogueHeader"));
        selectionColumns = Columns(Part<TTabHeader>(*form, "SelectionHeader"));
        form->saveWindowLayout(file);
    }
    auto form = open();
    EXPECT_EQ(form->geometry(), QRect(40, 30, 700, 400));
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->width(), 200);
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->width(), 200);
    // x() is relative to the parent, and the list sits inside the splitter, so the splitter's own
    // offset is added.
    EXPECT_EQ(Part<TTabHeader>(*form, "SelectionHeader")->x(),
              Part<TTabListBox>(*form, "sel")->x() + Part<QSplitter>(*form, "ListsSplitter")->x());
    EXPECT_THAT(Columns(Part<TTabHeader>(*form, "CatalogueHeader")),
                ElementsAre(90, 70, catalogueColumns[2]));
    EXPECT_EQ(Columns(Part<TTabHeader>(*form, "SelectionHeader")), selectionColumns);
    // The lists take their shares from the remembered columns.
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->Tabs()[0], 45); // 90 of 200
}

TEST_F(WindowLayoutTest, WithoutAFileTheDesignLayoutStays) {
    auto remembered = open();
    auto design = std::make_unique<TMainForm>(std::vector<std::string>{}, &dialogs);
    design->show();
    QApplication::processEvents();
    EXPECT_EQ(remembered->geometry(), design->geometry());
    EXPECT_EQ(Part<TTabListBox>(*remembered, "all")->width(),
              Part<TTabListBox>(*design, "all")->width());
    EXPECT_EQ(Columns(Part<TTabHeader>(*remembered, "CatalogueHeader")),
              Columns(Part<TTabHeader>(*design, "CatalogueHeader")));
    EXPECT_EQ(Columns(Part<TTabHeader>(*remembered, "SelectionHeader")),
              Columns(Part<TTabHeader>(*design, "SelectionHeader")));
}

// Columns saved at another scale factor, where the lists had other widths, keep their shares of
// the lists: none is pushed out of reach.
TEST_F(WindowLayoutTest, ColumnsSavedAtAnotherScaleKeepTheirShares) {
    auto design = std::make_unique<TMainForm>(std::vector<std::string>{}, &dialogs);
    design->show();
    QApplication::processEvents();
    const int width = Part<TTabListBox>(*design, "all")->width();
    const std::vector<int> columns = Columns(Part<TTabHeader>(*design, "CatalogueHeader"));
    // Columns and list width are doubled together, so the shares stay equal: a column of 90 in a
    // list of 200 is saved as 180 of 400, still 45 percent, and must come back as 90.
    folder.write("config/kavro/window.ini",
                 "[lists]\ncatalogueColumns=" + std::to_string(columns[0] * 2) + ", " +
                     std::to_string(columns[1] * 2) + ", " + std::to_string(columns[2] * 2) +
                     "\ncatalogueWidth=" + std::to_string(width * 2) + "\n");
    auto form = open();
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->Tabs(), Part<TTabListBox>(*design, "all")->Tabs());
    EXPECT_EQ(Columns(Part<TTabHeader>(*form, "CatalogueHeader")), columns);
}

TEST_F(WindowLayoutTest, DamagedValuesAreLeftAside) {
    // Each value is bad in its own way: a word for the geometry, a negative divider, a column list
    // with a letter in it, and a list of only two tiny widths.
    folder.write("config/kavro/window.ini", "[window]\ngeometry=nonsense\n"
                                            "[lists]\ndivider=-5\n"
                                            "catalogueColumns=10, x, 3\n"
                                            "selectionColumns=1, 2\n");
    auto design = std::make_unique<TMainForm>(std::vector<std::string>{}, &dialogs);
    design->show();
    QApplication::processEvents();
    auto form = open();
    EXPECT_EQ(form->geometry(), design->geometry());
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->width(), Part<TTabListBox>(*design, "all")->width());
    EXPECT_EQ(Columns(Part<TTabHeader>(*form, "CatalogueHeader")),
              Columns(Part<TTabHeader>(*design, "CatalogueHeader")));
    EXPECT_EQ(Columns(Part<TTabHeader>(*form, "SelectionHeader")),
              Columns(Part<TTabHeader>(*design, "SelectionHeader")));
}

// HOME, XDG_CONFIG_HOME and XDG_STATE_HOME for one test, restored afterwards.
class UserFolders : public ::testing::Test {
protected:
    UserFolders() {
        // Saved before anything is changed. A variable that was not set gets no entry.
        for (const char* name : Names)
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
        setenv("HOME", home.path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_STATE_HOME");
    }
    ~UserFolders() override {
        // All are removed first, so one that was unset before the test ends up unset again, not
        // left with the test's value.
        for (const char* name : Names)
            unsetenv(name);
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

    TempFolder home;

private:
    static constexpr const char* Names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
    // Holds copies, since the pointer from getenv() may not survive a later setenv().
    std::vector<std::pair<std::string, std::string>> saved_;
};

// The window's place is state, not a setting.
TEST_F(UserFolders, TheLayoutLivesInTheUsersStateFolder) {
    EXPECT_EQ(WindowLayoutFile().toStdString(), home.file(".local/state") + "/kavro/window.ini");
    // Changed between calls in one process, so the path must be worked out anew on each call.
    setenv("XDG_STATE_HOME", home.file("elsewhere").c_str(), 1);
    EXPECT_EQ(WindowLayoutFile().toStdString(), home.file("elsewhere") + "/kavro/window.ini");
    setenv("XDG_STATE_HOME", "relative", 1); // not absolute: ignored, as the rules say
    EXPECT_EQ(WindowLayoutFile().toStdString(), home.file(".local/state") + "/kavro/window.ini");
}

// One kept in the settings folder by an earlier version is moved once; one already in the
// state folder wins and the old one is left alone.
TEST_F(UserFolders, AnEarlierLayoutInTheSettingsFolderIsMovedOnce) {
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    setenv("XDG_STATE_HOME", home.file("state").c_str(), 1);
    const std::string former = home.write("config/kavro/window.ini", "[window]\ngeometry=old\n");
    const std::string file = home.file("state") + "/kavro/window.ini";
    // The call itself moves the file, so it has to come before the checks on disk.
    EXPECT_EQ(WindowLayoutFile().toStdString(), file);
    EXPECT_FALSE(std::filesystem::exists(former));
    EXPECT_EQ(TempFolder::read(file), "[window]\ngeometry=old\n");

    // Same path as former, which is why the last check can still use that name.
    home.write("config/kavro/window.ini", "[window]\ngeometry=older\n");
    EXPECT_EQ(WindowLayoutFile().toStdString(), file);
    EXPECT_EQ(TempFolder::read(file), "[window]\ngeometry=old\n");
    EXPECT_TRUE(std::filesystem::exists(former));
}

// Where the state folder cannot be made, the old file is read where it is.
TEST_F(UserFolders, WithoutAStateFolderTheEarlierLayoutIsReadInPlace) {
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    // A plain file in the folder's place makes creating anything beneath it fail, whatever rights
    // the user has.
    home.write("blocked", "a file where the state folder would go");
    setenv("XDG_STATE_HOME", home.file("blocked").c_str(), 1);
    const std::string former = home.write("config/kavro/window.ini", "[window]\n");
    EXPECT_EQ(WindowLayoutFile().toStdString(), former);
}

} // namespace
} // namespace kavro
