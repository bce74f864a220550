/*
 * Checks the modal message dialog with GoogleTest: its layout, decoded text, default button and
 * the code it returns. MessageDialog does not return until its window closes, so a test that acts
 * on the window first hands an action to WhenModal and then makes the blocking call. Layout tests
 * go through Show, where Look copies the live window into a Seen that outlives it, and compare
 * that with pixel sums built from Units. Answer and default-button cases are tables run through
 * parameterised fixtures, which share the pinned UI scale of MessageDialogTest.
 */
#include "ui/dialogs/message_dialog.h"
#include "ui/window_place.h"

#include "modal_driver.h"
#include "qt_print.h"
#include "ui/ui_scale.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kavro {
namespace {

using test::Click;
using test::CloseBox;
using test::PressKey;
using test::WhenModal;

// ORs one bit per button, so listing a button twice changes nothing and an empty list gives 0. The
// order of the list is lost: the left-to-right order the tests expect is the form's own. Being
// constexpr, it can build the named sets below at compile time.
constexpr DialogButtons Bits(std::initializer_list<DialogButton> buttons) {
    DialogButtons bits = 0;
    for (DialogButton button : buttons)
        bits |= ButtonBit(button);
    return bits;
}

constexpr DialogButtons LocatorButtons = Bits({DialogButton::Cancel, DialogButton::Retry});
constexpr DialogButtons SaveButtons =
    Bits({DialogButton::Yes, DialogButton::No, DialogButton::Cancel});

// The measures the window is built from, taken from its font at scale 1.
struct Units {
    // Average letter width and line height in pixels; every other measure is a fraction of one of
    // them, quarters of x across and eighths of y down.
    int x, y;
    static Units OfFont() {
        const QFontMetrics metrics(DesignFont(8));
        // Averages the advance of all 52 letters by integer division, so the fraction is dropped:
        // a total of 389 gives 7, not 7.48.
        return {metrics.horizontalAdvance(
                    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                    52,
                metrics.height()};
    }
    // Halves round away from zero. With x = 7, hs is 10.0 * 7 / 4 = 17.5 and becomes 18, and bw is
    // 87.5 and becomes 88. The double constants in the callers matter, because integer division
    // would have cut these to 17 and 87 before rounding.
    static int Round(double value) { return static_cast<int>(std::lround(value)); }
    int hm() const { return Round(8.0 * x / 4); }
    int vm() const { return Round(8.0 * y / 8); }
    int hs() const { return Round(10.0 * x / 4); }
    int vs() const { return Round(10.0 * y / 8); }
    int bw() const { return Round(50.0 * x / 4); }
    int bh() const { return Round(14.0 * y / 8); }
    int bs() const { return Round(4.0 * x / 4); }
};

// What a shown window looked like.
struct Seen {
    QString title;
    QSize client;
    // Top-left corner of the frame, title bar included, whereas client is the size without the
    // frame.
    QPoint position;
    // Unset when the form has no icon label, as with DialogKind::Custom.
    std::optional<QRect> image;
    bool imageHasPicture = false;
    QRect message;
    QString messageText;
    std::vector<QString> buttonsLeftToRight;
    std::vector<QRect> buttonRects;
    // Read while the window is up, when a focused button may already have become the default;
    // DefaultButtonFollowsTheRule therefore inspects a form that was never shown.
    QString defaultButton;
    QString focused;
};

// Must run while the form is alive. Finds the parts by object name, so those names are a contract
// between the form and these tests. The image may be absent, but a form without a "Message" label
// would crash here.
Seen Look(QDialog* form) {
    Seen seen;
    seen.title = form->windowTitle();
    seen.client = form->size();
    seen.position = form->frameGeometry().topLeft();
    if (auto* image = form->findChild<QLabel*>(QStringLiteral("Image"))) {
        seen.image = image->geometry();
        seen.imageHasPicture = !image->pixmap().isNull();
    }
    auto* message = form->findChild<QLabel*>(QStringLiteral("Message"));
    seen.message = message->geometry();
    seen.messageText = message->text();
    auto buttons = form->findChildren<QPushButton*>();
    // findChildren returns the buttons in child order, which need not be their order on screen, so
    // they are sorted by x. buttonsLeftToRight and buttonRects are then filled together and share
    // an index.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    for (QPushButton* button : buttons) {
        seen.buttonsLeftToRight.push_back(button->objectName());
        seen.buttonRects.push_back(button->geometry());
        if (button->isDefault())
            seen.defaultButton = button->objectName();
    }
    // QWidget::focusWidget gives the child that holds focus within this window even if the window
    // is not the active one, so the result does not depend on the desktop activating it.
    if (QWidget* focus = form->focusWidget())
        seen.focused = focus->objectName();
    return seen;
}

class MessageDialogTest : public ::testing::Test {
protected:
    // The scale is pinned before the font is measured, so that the units and the dialogs shown
    // later rest on the same scale of 1.
    void SetUp() override {
        SetUiScale(1.0);
        units = Units::OfFont();
    }
    // Drops the pinned scale so it does not carry over into later tests in the same process.
    void TearDown() override { SetUiScale(std::nullopt); }

    // Shows the question, notes how it looks, then closes it with the close box.
    Seen Show(const std::string& text, DialogKind kind, DialogButtons buttons,
              DialogButton focus = DialogButton::OK) {
        Seen seen;
        // Registered before the blocking call below. Inside the action, Look has to come before
        // CloseBox, since it reads widgets of the open form.
        WhenModal<TMessageForm>([&](TMessageForm* form) {
            seen = Look(form);
            CloseBox(form);
        });
        // The close box is expected to answer ResultCancel whatever the button set, even when OK
        // is the only button.
        EXPECT_EQ(MessageDialog(text, kind, buttons, focus, 0), ResultCancel);
        return seen;
    }

    Units units{};
    // Initialised when the fixture is constructed, before SetUp, so the Qt application object must
    // already exist by then.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
};

TEST_F(MessageDialogTest, FontIsEightPointsAtTheDesignResolution) {
    EXPECT_EQ(DesignFont(8).pixelSize(), 16);
}

TEST_F(MessageDialogTest, LocatorQuestion) {
    const Seen seen =
        Show("Insert the CD \"ROCK 07\"", DialogKind::Error, LocatorButtons, DialogButton::Retry);
    EXPECT_EQ(seen.title, "Error");
    // ASSERT rather than EXPECT, because the optional is dereferenced below and the test must stop
    // if it is empty.
    ASSERT_TRUE(seen.image);
    EXPECT_TRUE(seen.imageHasPicture);
    EXPECT_EQ(*seen.image, QRect(units.hm(), units.vm(), 32, 32));
    EXPECT_EQ(seen.buttonsLeftToRight, (std::vector<QString>{"Cancel", "Retry"}));
    EXPECT_EQ(seen.defaultButton, "Retry");
    EXPECT_EQ(seen.focused, "Retry");
}

TEST_F(MessageDialogTest, SaveQuestion) {
    const Seen seen =
        Show("Save changes?", DialogKind::Confirmation, SaveButtons, DialogButton::Yes);
    EXPECT_EQ(seen.title, "Confirmation");
    EXPECT_TRUE(seen.image && seen.imageHasPicture);
    EXPECT_EQ(seen.buttonsLeftToRight, (std::vector<QString>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(seen.defaultButton, "Yes");
    EXPECT_EQ(seen.focused, "Yes");
}

TEST_F(MessageDialogTest, ButtonsAreCentredInARowOfFixedSize) {
    const Seen seen =
        Show("Save changes?", DialogKind::Confirmation, SaveButtons, DialogButton::Yes);
    // Three buttons and the two gaps between them. With x = 7 that is 3 * 88 + 2 * 7 = 278, so a
    // client 400 wide starts the row at (400 - 278) / 2 = 61 and the next buttons at 156 and 251.
    const int row = 3 * units.bw() + 2 * units.bs();
    int left = (seen.client.width() - row) / 2;
    for (const QRect& rect : seen.buttonRects) {
        EXPECT_EQ(rect, QRect(left, 32 + units.vm() + units.vs(), units.bw(), units.bh()));
        left += units.bw() + units.bs();
    }
    // From top to bottom: margin, the 32 pixel icon, spacing, button, margin. The icon sets the
    // height of the upper block because the one-line message is lower than it.
    EXPECT_EQ(seen.client.height(), 32 + units.bh() + units.vs() + 2 * units.vm());
}

TEST_F(MessageDialogTest, WindowIsCentredOnTheScreen) {
    const Seen seen = Show("Centred", DialogKind::Information, ButtonBit(DialogButton::OK));
    // Each half is cut to a whole pixel separately. For a screen 800 wide and a client 301 wide
    // this gives 400 - 150 = 250, while (800 - 301) / 2 would give 249. The client size is used
    // although the position is that of the frame.
    EXPECT_EQ(seen.position, QPoint(screen.width() / 2 - seen.client.width() / 2,
                                    screen.height() / 2 - seen.client.height() / 2));
}

TEST_F(MessageDialogTest, ShortMessageMakesTheTextBlockAsHighAsTheIcon) {
    const Seen seen = Show("Hi", DialogKind::Warning, ButtonBit(DialogButton::OK));
    EXPECT_EQ(seen.message.height(), units.y);
    EXPECT_EQ(seen.message.topLeft(), QPoint(units.hm() + 32 + units.hs(), units.vm()));
    // The label itself stays one line high, yet the buttons start below the full 32 pixels of the
    // icon.
    EXPECT_EQ(seen.buttonRects.at(0).top(), units.vm() + 32 + units.vs());
    // At least as wide as a title bar showing the whole title needs.
    EXPECT_EQ(
        seen.client.width(),
        std::max(std::max(seen.message.width() + 32 + units.hs(), units.bw()) + 2 * units.hm(),
                 TitleRoom("Warning")));
    // The title bar needs more than the bare width of the words, so TitleRoom has to exceed it.
    EXPECT_GT(TitleRoom("Warning"),
              QFontMetrics(QApplication::font()).horizontalAdvance("Warning"));
}

TEST_F(MessageDialogTest, LongMessageWrapsAtHalfTheScreenWidth) {
    // Six hundred characters with spaces to break at, enough to need at least three lines at half
    // the screen width.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "catalogue ";
    const Seen seen = Show(text, DialogKind::Information, ButtonBit(DialogButton::OK));
    EXPECT_LE(seen.message.width(), screen.width() / 2);
    // The lower bound catches text that wraps much too early.
    EXPECT_GT(seen.message.width(), screen.width() / 4);
    EXPECT_GE(seen.message.height(), 3 * units.y);
    EXPECT_EQ(seen.client.width(), seen.message.width() + 32 + units.hs() + 2 * units.hm());
    EXPECT_EQ(seen.client.height(),
              seen.message.height() + units.bh() + units.vs() + 2 * units.vm());
}

TEST_F(MessageDialogTest, LineBreaksInTheTextAreHonoured) {
    const Seen oneLine = Show("first", DialogKind::Custom, ButtonBit(DialogButton::OK));
    // A CR LF pair must count as one break and a lone CR as another; counting the pair twice would
    // give four lines instead of three.
    const Seen threeLines =
        Show("first\r\nsecond\rthird", DialogKind::Custom, ButtonBit(DialogButton::OK));
    EXPECT_EQ(threeLines.messageText, "first\nsecond\nthird");
    EXPECT_EQ(threeLines.message.height(), 3 * oneLine.message.height());
}

TEST_F(MessageDialogTest, CustomKindHasNoTitleAndNoIcon) {
    const Seen seen = Show("Plain", DialogKind::Custom, ButtonBit(DialogButton::OK));
    EXPECT_EQ(seen.title, "");
    EXPECT_FALSE(seen.image);
    EXPECT_EQ(seen.message.topLeft(), QPoint(units.hm(), units.vm()));
    EXPECT_EQ(seen.message.height(), units.y);
}

TEST_F(MessageDialogTest, ManyButtonsSetTheWidth) {
    // Nine low bits set, one for each button named at the end of the test.
    const DialogButtons all = 0x1FF;
    const Seen seen = Show("Hi", DialogKind::Error, all);
    const int row = 9 * units.bw() + 8 * units.bs();
    // Here the button row is wider than the icon and text, so it decides the width and the first
    // button sits right at the margin. With x = 7 the row is 9 * 88 + 8 * 7 = 848 and the client
    // 848 + 2 * 14 = 876.
    EXPECT_EQ(seen.client.width(), row + 2 * units.hm());
    EXPECT_EQ(seen.buttonRects.at(0).left(), units.hm());
    EXPECT_EQ(seen.message.left(), units.hm() + 32 + units.hs());
    EXPECT_EQ(seen.buttonsLeftToRight, (std::vector<QString>{"Yes", "No", "OK", "Cancel", "Abort",
                                                             "Retry", "Ignore", "All", "Help"}));
}

TEST_F(MessageDialogTest, StoredBytesAreDecodedForDisplay) {
    // The byte E9 followed by a space is not valid UTF-8, so the expected é requires a single-byte
    // reading. The space also ends the hex escape, which would otherwise swallow following hex
    // digits.
    const Seen seen = Show("Caf\xe9 del Mar", DialogKind::Custom, ButtonBit(DialogButton::OK));
    EXPECT_EQ(seen.messageText, QString::fromUtf8("Caf\u00e9 del Mar"));
}

// How a user ends the question, and the code it answers.
struct Answer {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    DialogButtons buttons;
    DialogButton focus;
    // Runs on the open dialog and has to lead to its closing, or the MessageDialog call would not
    // return.
    std::function<void(QDialog*)> act;
    int result;
};

// Captures the pointer, not the characters, so the name must outlive the returned function; the
// string literals passed here do. The named button must exist in the form.
std::function<void(QDialog*)> ClickOn(const char* name) {
    return [name](QDialog* form) { Click(form->findChild<QPushButton*>(name)); };
}

std::function<void(QDialog*)> Key(int key) {
    return [key](QDialog* form) { PressKey(form, key); };
}

const std::function<void(QDialog*)> CloseByBox = [](QDialog* form) { CloseBox(form); };

class MessageDialogAnswerTest : public MessageDialogTest,
                                public ::testing::WithParamInterface<Answer> {};

TEST_P(MessageDialogAnswerTest, AnswersTheCodeOfHowItWasClosed) {
    const Answer& answer = GetParam();
    WhenModal<QDialog>(answer.act);
    EXPECT_EQ(MessageDialog("Question", DialogKind::Confirmation, answer.buttons, answer.focus, 0),
              answer.result);
}

// The last Escape cases show the order of fallback: Cancel if present, then No, then OK,
// regardless of focus. With OK and All, Escape answers ResultOK although All is focused. Enter
// goes by focus instead: SaveButtons with focus on No answers ResultNo, though the default by rule
// is Yes.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageDialogAnswerTest,
    ::testing::Values(
        Answer{"LocatorRetry", LocatorButtons, DialogButton::Retry, ClickOn("Retry"), ResultRetry},
        Answer{"LocatorCancel", LocatorButtons, DialogButton::Retry, ClickOn("Cancel"),
               ResultCancel},
        Answer{"LocatorEnter", LocatorButtons, DialogButton::Retry, Key(Qt::Key_Return),
               ResultRetry},
        Answer{"LocatorEscape", LocatorButtons, DialogButton::Retry, Key(Qt::Key_Escape),
               ResultCancel},
        Answer{"LocatorCloseBox", LocatorButtons, DialogButton::Retry, CloseByBox, ResultCancel},
        Answer{"SaveYes", SaveButtons, DialogButton::Yes, ClickOn("Yes"), ResultYes},
        Answer{"SaveNo", SaveButtons, DialogButton::Yes, ClickOn("No"), ResultNo},
        Answer{"SaveCancel", SaveButtons, DialogButton::Yes, ClickOn("Cancel"), ResultCancel},
        Answer{"SaveEnter", SaveButtons, DialogButton::Yes, Key(Qt::Key_Return), ResultYes},
        Answer{"SaveEscape", SaveButtons, DialogButton::Yes, Key(Qt::Key_Escape), ResultCancel},
        Answer{"SaveCloseBox", SaveButtons, DialogButton::Yes, CloseByBox, ResultCancel},
        Answer{"EnterPressesTheFocusedButton", SaveButtons, DialogButton::No, Key(Qt::Key_Return),
               ResultNo},
        Answer{"EscapeWithoutCancelPressesNo", Bits({DialogButton::Yes, DialogButton::No}),
               DialogButton::Yes, Key(Qt::Key_Escape), ResultNo},
        Answer{"EscapeWithoutCancelOrNoPressesOK", Bits({DialogButton::OK, DialogButton::All}),
               DialogButton::All, Key(Qt::Key_Escape), ResultOK},
        Answer{"All", Bits({DialogButton::OK, DialogButton::All}), DialogButton::OK, ClickOn("All"),
               ResultAll},
        Answer{"Abort", Bits({DialogButton::Abort, DialogButton::Ignore}), DialogButton::Abort,
               ClickOn("Abort"), ResultAbort},
        Answer{"Ignore", Bits({DialogButton::Abort, DialogButton::Ignore}), DialogButton::Abort,
               ClickOn("Ignore"), ResultIgnore}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// The default button of rule 12; empty when the rule's button is not in the set.
struct DefaultCase {
    DialogButtons buttons;
    const char* defaultButton;
};

class MessageDialogDefaultTest : public MessageDialogTest,
                                 public ::testing::WithParamInterface<DefaultCase> {};

// Asks for focus on Help, which is in none of the sets, so the requested focus names no button
// that could influence the default.
TEST_P(MessageDialogDefaultTest, DefaultButtonFollowsTheRule) {
    // Before the window is shown, so that no focused button has taken the default's part.
    const TMessageForm form("Question", DialogKind::Confirmation, GetParam().buttons,
                            DialogButton::Help);
    QString defaultButton;
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->isDefault())
            defaultButton = button->objectName();
    EXPECT_EQ(defaultButton, GetParam().defaultButton);
}

// The cases rank the buttons: OK wins over Yes, Yes over Retry, and Retry over Cancel. Abort and
// Ignore are never picked, so a set of just these two has no default.
INSTANTIATE_TEST_SUITE_P(
    Rule, MessageDialogDefaultTest,
    ::testing::Values(DefaultCase{Bits({DialogButton::OK, DialogButton::Yes}), "OK"},
                      DefaultCase{Bits({DialogButton::Yes, DialogButton::Retry}), "Yes"},
                      DefaultCase{LocatorButtons, "Retry"}, DefaultCase{SaveButtons, "Yes"},
                      DefaultCase{Bits({DialogButton::Abort, DialogButton::Ignore}), ""}));

// Abort and Retry offer none of the buttons Escape falls back to, namely Cancel, No and OK, so the
// key must do nothing.
TEST_F(MessageDialogTest, EscapeWithoutACancelButtonLeavesTheWindowOpen) {
    bool openAfterEscape = false;
    WhenModal<QDialog>([&](QDialog* form) {
        PressKey(form, Qt::Key_Escape);
        // Read before the click, which closes the window. The click is still needed so that
        // MessageDialog returns, and its ResultRetry shows that Retry, not Escape, ended the
        // question.
        openAfterEscape = form->isVisible();
        Click(form->findChild<QPushButton*>("Retry"));
    });
    EXPECT_EQ(MessageDialog("Question", DialogKind::Error,
                            Bits({DialogButton::Abort, DialogButton::Retry}), DialogButton::Abort,
                            0),
              ResultRetry);
    EXPECT_TRUE(openAfterEscape);
}

// Help is the one button here that must not end the dialog; OK is clicked afterwards to let the
// call return.
TEST_F(MessageDialogTest, HelpLeavesTheWindowOpen) {
    bool openAfterHelp = false;
    WhenModal<QDialog>([&](QDialog* form) {
        Click(form->findChild<QPushButton*>("Help"));
        openAfterHelp = form->isVisible();
        Click(form->findChild<QPushButton*>("OK"));
    });
    EXPECT_EQ(MessageDialog("Question", DialogKind::Information,
                            Bits({DialogButton::OK, DialogButton::Help}), DialogButton::Help, 0),
              ResultOK);
    EXPECT_TRUE(openAfterHelp);
}

// The locator's question looks for the file once a second and closes as Retry once it is there;
// until then it stays up, and the user may still answer it.
TEST_F(MessageDialogTest, TheQuestionClosesAsRetryOnceTheFileIsThere) {
    int asked = 0;
    QElapsedTimer clock;
    clock.start();
    // No action is registered, so only the check can close this window. It answers true on its
    // second call, about two seconds in.
    EXPECT_EQ(MessageDialog("T.MP3 (cd CD1) not found.", DialogKind::Error, LocatorButtons,
                            DialogButton::Retry, 0, nullptr, [&] { return ++asked == 2; }),
              ResultRetry);
    // Also shows that the check was not called again after it succeeded.
    EXPECT_EQ(asked, 2);
    // Two intervals of a second less 100 ms for timer slack; the upper limit leaves room for a
    // slow machine.
    EXPECT_GE(clock.elapsed(), 1900); // asked once a second, not at once
    EXPECT_LT(clock.elapsed(), 4000);

    // The check below never succeeds, so the user's click has to end the question, and its code
    // must come through unchanged.
    WhenModal<QDialog>(ClickOn("Cancel"));
    EXPECT_EQ(MessageDialog("T.MP3 (cd CD1) not found.", DialogKind::Error, LocatorButtons,
                            DialogButton::Retry, 0, nullptr, [] { return false; }),
              ResultCancel);
}

TEST(MessageTextTest, DecodesBytesAndReadsCarriageReturnsAsLineBreaks) {
    EXPECT_EQ(MessageText("a\r\nb\rc\nd"), "a\nb\nc\nd");
    // C5 A0 is the UTF-8 form of U+0160, so valid UTF-8 is read as such, while the lone E9 on the
    // next line is not valid UTF-8 and must still give é.
    EXPECT_EQ(MessageText("\xc5\xa0ljivovica"), QString::fromUtf8("\u0160ljivovica"));
    EXPECT_EQ(MessageText("Caf\xe9"), QString::fromUtf8("Caf\u00e9"));
}

} // namespace
} // namespace kavro
