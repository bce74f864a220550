#include "catalog/settings/startup.h"

#include "catalog/commands/catalogue_load.h"

#include "catalog/core/app_state.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kavro {
namespace {

const std::string Header = "header\r\nrule\r\n";
const std::string Track = "CD1; 01:00; 100; Mira; Blue; Rain; M\\R.MP3\r\n";

// Answers every notice with an error of its own, as a load that runs out of memory would.
class FailingDialogs : public ScriptedDialogs {
public:
    DialogResult messageBox(const std::string& text, MessageKind kind,
                            DialogButtons buttons) override {
        ScriptedDialogs::messageBox(text, kind, buttons);
        throw std::runtime_error("out of memory");
    }
};

class StartCatalogueTest : public ::testing::Test {
protected:
    TempFolder folder;
    FailingDialogs dialogs;
    AppState state{dialogs};
};

TEST_F(StartCatalogueTest, LoadsAndMakesTheFirstRowCurrent) {
    state.CatalogueFileName = folder.write("music.lst", Header + Track + Track);
    LoadStartCatalogue(state);
    EXPECT_EQ(state.all.count(), 2);
    EXPECT_EQ(state.all.currentRow(), 0);
    EXPECT_TRUE(dialogs.asked.empty());
}

// An error while loading is shown in the error box; the program goes on, with an empty
// catalogue rather than part of one.
TEST_F(StartCatalogueTest, AnErrorWhileLoadingIsShownAndLeavesAnEmptyCatalogue) {
    state.CatalogueFileName = folder.write("music.lst", Header + Track + "bad\r\n" + Track);
    ASSERT_NO_THROW(LoadStartCatalogue(state));
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_EQ(state.catalogue.keys().size(), 0u);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].what, "errorBox");
    EXPECT_EQ(dialogs.asked[1].text, "out of memory");
}

// A device is never read: it is not opened as a catalogue at all.
TEST_F(StartCatalogueTest, ADeviceGivenAsTheCatalogueIsNotRead) {
    state.CatalogueFileName = "/dev/null";
    LoadStartCatalogue(state);
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_EQ(state.allTotal(), "");
    EXPECT_NE(state.title().find("/DEV/NULL"), std::string::npos);
    EXPECT_TRUE(dialogs.asked.empty());
}

} // namespace
} // namespace kavro
