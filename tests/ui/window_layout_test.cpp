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
#include <memory>

namespace kavro {
namespace {

using testing::ElementsAre;

class WindowLayoutTest : public testing::Test {
protected:
    // Small enough that the window fits the test screen wherever it is put.
    WindowLayoutTest() { SetUiScale(0.5); }
    ~WindowLayoutTest() override { SetUiScale(std::nullopt); }

    // A window as the program opens it, with what the file remembers.
    std::unique_ptr<TMainForm> open() {
        auto form = std::make_unique<TMainForm>(std::vector<std::string>{}, &dialogs);
        RestoreWindowPlace(*form, file);
        form->show();
        QApplication::processEvents();
        form->restoreListLayout(file);
        return form;
    }

    static std::vector<int> Columns(const TTabHeader* header) {
        std::vector<int> widths;
        for (int i = 0; i + 1 < header->count(); ++i)
            widths.push_back(header->sectionWidth(i));
        return widths;
    }

    TempFolder folder;
    QString file = QString::fromStdString(folder.file("config/kavro/window.ini"));
    ScriptedDialogs dialogs;
};

TEST_F(WindowLayoutTest, SizePlaceDividerAndColumnsComeBackNextTime) {
    std::vector<int> catalogueColumns, selectionColumns;
    {
        auto form = open();
        form->setGeometry(40, 30, 700, 400);
        QApplication::processEvents();
        QSplitter& lists = *Part<QSplitter>(*form, "ListsSplitter");
        lists.setSizes({200, lists.width() - 200 - lists.handleWidth()});
        form->alignToLists();
        Part<TTabHeader>(*form, "CatalogueHeader")->setSectionWidth(0, 90);
        Part<TTabHeader>(*form, "CatalogueHeader")->setSectionWidth(1, 70);
        Part<TTabHeader>(*form, "SelectionHeader")->setSectionWidth(1, 150);
        catalogueColumns = Columns(Part<TTabHeader>(*form, "CatalogueHeader"));
        selectionColumns = Columns(Part<TTabHeader>(*form, "SelectionHeader"));
        form->saveWindowLayout(file);
    }
    auto form = open();
    EXPECT_EQ(form->geometry(), QRect(40, 30, 700, 400));
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->width(), 200);
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->width(), 200);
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

TEST_F(WindowLayoutTest, DamagedValuesAreLeftAside) {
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

TEST(WindowLayoutFile, LivesInTheUsersConfigurationFolder) {
    TempFolder home;
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.file("elsewhere").c_str(), 1);
    EXPECT_EQ(WindowLayoutFile().toStdString(), home.file("elsewhere") + "/kavro/window.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(WindowLayoutFile().toStdString(), home.file(".config") + "/kavro/window.ini");
    setenv("HOME", oldHome.c_str(), 1);
}

} // namespace
} // namespace kavro
