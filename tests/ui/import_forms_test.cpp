/*
 * Drives the two import dialogs, the one that asks for the source and the one that lists the
 * tracks, and compares what they leave in the objects behind them. Each test builds the logic
 * object first and the form over it, acts through keys and clicks, then reads the result from the
 * logic or from the shared ImportMemory. Questions and messages go to ScriptedDialogs, which
 * answers from lists filled beforehand and records what was asked. A form run by exec blocks, so
 * its steps are handed to WhenModal before the call.
 */
#include "import/import_info.h"
#include "import/import_tracks.h"
#include "modal_driver.h"
#include "scripted_dialogs.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/dialogs/import_info_form.h"
#include "ui/dialogs/import_tracks_form.h"
#include "ui/ui_scale.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kavro {
namespace {

using test::CloseBox;
using test::PressKey;
using test::TypeText;
using test::WhenModal;

// The control among candidates that holds w (a combo box's own line edit counts as the box).
QWidget* ControlOf(QWidget* w, const std::vector<QWidget*>& candidates) {
    // The search begins with w itself and climbs through its parents, so the line edit inside a
    // combo box ends at the box. A null w, when nothing has the focus, gives null at once.
    for (; w; w = w->parentWidget())
        if (std::find(candidates.begin(), candidates.end(), w) != candidates.end())
            return w;
    return nullptr;
}

class ImportFormsTest : public ::testing::Test {
protected:
    ImportFormsTest() { SetUiScale(1.0); }
    ~ImportFormsTest() override { SetUiScale(std::nullopt); }

    // Shared by the forms made within one test, so that a second form can show what the first one
    // left behind; a new test starts with a fresh one.
    ImportMemory memory;
    ScriptedDialogs dialogs;
};

TEST_F(ImportFormsTest, TracksShowUnderTheirHeaderAndTabReachesEveryControl) {
    TImportTracks logic(memory, "", {"U2-Pop-Discotheque.mp3", "Abba-Gold-Waterloo.mp3"});
    logic.Caption = "Import from ";
    ImportTracksForm form(logic, dialogs, dialogs);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.windowTitle(), "Import from ");
    EXPECT_EQ(form.TracksHeader->count(), 4);
    EXPECT_EQ(form.TracksHeader->sectionWidth(0), 321);
    ASSERT_EQ(form.Tracks->model()->rowCount(), 2);
    EXPECT_EQ(form.Tracks->model()->index(0, 0).data().toString(),
              "U2-Pop-Discotheque.mp3\t  U2\t  Pop\t  Discotheque");
    EXPECT_EQ(form.Format->currentText(), "Artist-Album-Track");
    EXPECT_FALSE(form.FormatHelp->isEnabled());

    // The order in which Tab has to go. FormatHelp is missing because it is disabled here, and Tab
    // passes over disabled controls.
    const std::vector<QWidget*> chain = {form.Tracks,       form.Format,       form.PathFormat,
                                         form.ForceArtist,  form.ForceAlbum,   form.FillFromTags,
                                         form.TranslateBtn, form.FormatSelBtn, form.ReplaceBtn,
                                         form.OkBtn,        form.SkipBtn,      form.CancelBtn};
    form.Tracks->setFocus();
    // The starting control is recorded before the first Tab, so twelve presses give thirteen
    // entries, the last being the list again.
    std::vector<QWidget*> reached = {ControlOf(QApplication::focusWidget(), chain)};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        PressKey(&form, Qt::Key_Tab);
        reached.push_back(ControlOf(QApplication::focusWidget(), chain));
    }
    std::vector<QWidget*> expected = chain;
    expected.push_back(form.Tracks); // round again: the list does not keep Tab
    EXPECT_EQ(reached, expected);

    form.SkipBtn->setFocus();
    PressKey(&form, Qt::Key_Space);
    EXPECT_EQ(logic.Result, ImportSkip);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ImportFormsTest, TheTagsBoxIsRememberedAndTheCloseBoxStops) {
    TImportTracks logic(memory, "", {"a.mp3"});
    ImportTracksForm form(logic, dialogs, dialogs);
    // Set up before exec, which does not return until the dialog is closed.
    WhenModal<ImportTracksForm>([](ImportTracksForm* shown) {
        EXPECT_FALSE(shown->FillFromTags->isChecked());
        shown->FillFromTags->click();
        CloseBox(shown);
    });
    form.exec();
    EXPECT_EQ(logic.Result, ImportStop);
    EXPECT_TRUE(memory.FillFromTags);
    // A new logic over the same memory: the tick can reach the second form through nothing else.
    TImportTracks next(memory, "", {"a.mp3"});
    ImportTracksForm again(next, dialogs, dialogs);
    EXPECT_TRUE(again.FillFromTags->isChecked());
}

// Enter and F2 edit the current row, as a double click does.
TEST_F(ImportFormsTest, EnterAndF2EditTheCurrentRow) {
    TImportTracks logic(memory, "", {"A-B-C.mp3", "D-E-F.mp3"});
    ImportTracksForm form(logic, dialogs, dialogs);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Tracks->setFocus();
    form.Tracks->setCurrentIndex(form.Tracks->model()->index(1, 0));
    // One answer for each of the two edits, in order: Enter's gets new names, F2's is cancelled.
    dialogs.edits = {ScriptedDialogs::Edit{"Dee", "Eee", "Eff"}, std::nullopt};
    QTest::keyClick(form.Tracks, Qt::Key_Return);
    // The names entered stand without the two leading blanks that names taken from the file name
    // have, as in the second edit's text below.
    EXPECT_EQ(logic.rows()[1], "D-E-F.mp3\tDee\tEee\tEff");
    form.Tracks->setCurrentIndex(form.Tracks->model()->index(0, 0));
    QTest::keyClick(form.Tracks, Qt::Key_F2);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text, "A-B-C.mp3|  A|  B|  C");
    EXPECT_TRUE(form.isVisible()); // Enter pressed no button
}

// Ticking the tags box translates the rows with it, without "Trans. All".
TEST_F(ImportFormsTest, TheTagsBoxTranslatesAtOnce) {
    // Has to be set before the logic is built over this memory. The pattern names the title alone,
    // so the title comes from the file name, Song, and the tags fill just the artist and the
    // album; Tag Title is not used.
    memory.FormatText = "Track";
    TImportTracks logic(memory, "", {"Song.mp3"}, [](const std::vector<std::string>& files) {
        return std::vector<PatternNames>(files.size(),
                                         PatternNames{"Tag Artist", "Tag Album", "Tag Title"});
    });
    ImportTracksForm form(logic, dialogs, dialogs);
    form.show();
    form.FillFromTags->click();
    EXPECT_EQ(logic.rows()[0], "Song.mp3\tTag Artist\tTag Album\t  Song");
    EXPECT_EQ(form.Tracks->model()->index(0, 0).data().toString(),
              "Song.mp3\tTag Artist\tTag Album\t  Song");
}

// What is typed into the source box stays as typed: a configured path that begins with it is
// offered, never completed into the box.
TEST_F(ImportFormsTest, TheSourceBoxDoesNotCompleteWhatIsTyped) {
    TImportInfo info;
    info.SourceItems = {"/tmp/cds/CD1/", "/tmp/cds/CD2/"};
    info.Source = info.SourceItems.front();
    ImportInfoForm form(info, dialogs);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A blank CD ID would be refused and Start would leave the dialog open.
    form.CDNum->setText("7");
    form.Source->setFocus();
    form.Source->lineEdit()->clear();
    QTest::keyClicks(form.Source->lineEdit(), "/tmp/cds");
    EXPECT_EQ(form.Source->currentText(), "/tmp/cds");
    form.Source->completer()->popup()->hide();
    form.StartBtn->click();
    EXPECT_EQ(info.Result, TImportInfo::Start);
    EXPECT_EQ(info.Source, "/tmp/cds");
}

TEST_F(ImportFormsTest, TheSourceDialogRefusesABlankCdIdAndStartsWithATypedOne) {
    TImportInfo info;
    info.SourceItems = {"E:\\", "/MEDIA/CD/"};
    info.Source = info.SourceItems.front();
    ImportInfoForm form(info, dialogs);
    EXPECT_EQ(form.windowTitle(), "Import new Tracks");
    EXPECT_TRUE(form.SubDirs->isChecked());
    EXPECT_EQ(form.Source->count(), 2);
    EXPECT_EQ(form.CDNum->maxLength(), 20);
    WhenModal<ImportInfoForm>([](ImportInfoForm* shown) {
        // Blanks alone count as an empty ID: the first Start brings one message and the dialog
        // stays, the second is accepted.
        TypeText(shown, "   ");
        shown->StartBtn->click();
        EXPECT_TRUE(shown->isVisible());
        shown->CDNum->setText(" 12");
        shown->Source->setCurrentIndex(1);
        shown->SubDirs->setChecked(false);
        shown->StartBtn->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(info.Result, TImportInfo::Start);
    // The blank in front is kept: the ID is tested for being blank but handed on as typed.
    EXPECT_EQ(info.CDNum, " 12");
    EXPECT_EQ(info.Source, "/MEDIA/CD/");
    EXPECT_FALSE(info.SubDirs);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text,
              "CD ID can't be empty !!! write something... like '1' or anything!");
}

TEST_F(ImportFormsTest, EscapeCancelsTheSourceDialog) {
    TImportInfo info;
    ImportInfoForm form(info, dialogs);
    WhenModal<ImportInfoForm>([](ImportInfoForm* shown) { PressKey(shown, Qt::Key_Escape); });
    form.exec();
    EXPECT_EQ(info.Result, ResultCancel);
}

} // namespace
} // namespace kavro
