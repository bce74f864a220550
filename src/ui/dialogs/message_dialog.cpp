/*
 * Builds a question window whose controls are placed by computed pixel geometry instead of a Qt
 * layout, and turns the way it was closed into a result code. The constructor measures the message
 * first, derives the window size from text, icon and button row, and only then creates the
 * controls. Button clicks, reject() and the optional poll all close through done(), each with its
 * own code. MessageDialog keeps the window on its stack for one exec() and casts that code back to
 * a DialogResult.
 */
#include "ui/dialogs/message_dialog.h"

#include "catalog/core/display_text.h"
#include "catalog/core/text.h"
#include "ui/ui_scale.h"
#include "ui/window_place.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <array>
#include <optional>

namespace kavro {
namespace {

struct KindLook {
    const char* title;
    std::optional<QStyle::StandardPixmap> icon;
};

// Indexed by the numeric value of DialogKind, so the order must follow that enum. The last entry
// has neither title nor icon, which makes the constructor leave out the icon column.
constexpr std::array<KindLook, 5> KindLooks{{
    {"Warning", QStyle::SP_MessageBoxWarning},
    {"Error", QStyle::SP_MessageBoxCritical},
    {"Information", QStyle::SP_MessageBoxInformation},
    {"Confirmation", QStyle::SP_MessageBoxQuestion},
    {"", std::nullopt},
}};

struct ButtonLook {
    const char* name; // control name and caption alike
    int result;
};

// The index is the numeric value of DialogButton, and the constructor walks the table from the
// front, so the order here is also the left-to-right order in the window, whatever the caller
// asked for.
constexpr std::array<ButtonLook, 9> ButtonLooks{{
    {"Yes", ResultYes},
    {"No", ResultNo},
    {"OK", ResultOK},
    {"Cancel", ResultCancel},
    {"Abort", ResultAbort},
    {"Retry", ResultRetry},
    {"Ignore", ResultIgnore},
    {"All", ResultAll},
    {"Help", ResultNone},
}};

// a * b / c rounded to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is widened to 64 bits so that it cannot overflow, and half of c is added with
    // the product's sign because the division truncates towards zero: 10 * 7 / 4 is 17.5, computed
    // as (70 + 2) / 4 = 18. c must be positive.
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

bool Has(DialogButtons buttons, DialogButton button) {
    return (buttons & ButtonBit(button)) != 0;
}

// The default and the cancel button: the first of three candidates in the set, else none.
std::optional<DialogButton> ChosenButton(DialogButtons buttons, DialogButton first,
                                         DialogButton second, DialogButton last) {
    // The order of the tests is the priority. An empty answer compares unequal to every button id,
    // so the constructor then marks no button.
    if (Has(buttons, first))
        return first;
    if (Has(buttons, second))
        return second;
    if (Has(buttons, last))
        return last;
    return std::nullopt;
}

} // namespace

// The pair is replaced before the lone carriage return; the other way round "\r\n" would become
// two line breaks. "a\r\nb\rc" gives "a\nb\nc".
QString MessageText(std::string_view text) {
    QString display = DisplayText(text);
    display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    display.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return display;
}

TMessageForm::TMessageForm(std::string_view text, DialogKind kind, DialogButtons buttons,
                           DialogButton focusButton, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    const QFont font = DesignFont(8);
    setFont(font);
    const QFontMetrics metrics(font);

    // The average letter width x and the font height y are the units of the whole layout:
    // horizontal measures are quarters of x, vertical ones eighths of y. With x = 6 and y = 13 a
    // button is 75 by 23 pixels, the margins are 12 and 13, and the gap between buttons is 6.
    const int x = metrics.horizontalAdvance(
                      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                  52;
    const int y = metrics.height();
    const int hm = MulDiv(8, x, 4);
    const int vm = MulDiv(8, y, 8);
    const int hs = MulDiv(10, x, 4);
    const int vs = MulDiv(10, y, 8);
    const int bw = MulDiv(50, x, 4);
    const int bh = MulDiv(14, y, 8);
    const int bs = MulDiv(4, x, 4);

    const QString message = MessageText(text);
    const int wrapWidth = screen()->geometry().width() / 2;
    // The height of 0 sets no limit: the answer is the room the wrapped text really needs, so a
    // short message gives a narrow block.
    const QRect block =
        metrics.boundingRect(QRect(0, 0, wrapWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, message);
    const int blockWidth = block.width();
    const int blockHeight = block.height();

    const KindLook& look = KindLooks[static_cast<std::size_t>(kind)];
    const int iconSize = Scaled(32);
    int tw = blockWidth;
    int th = blockHeight;
    // tw and th cover icon and message together; a message lower than the icon still gets the
    // icon's height.
    if (look.icon) {
        tw = blockWidth + iconSize + hs;
        th = std::max(blockHeight, iconSize);
    }

    // Counted in a pass of its own, because the window's width must be known before a button can
    // be placed. Three buttons of 75 with gaps of 6 need 3 * 75 + 2 * 6 = 237; the test for 0
    // avoids a negative width.
    int count = 0;
    for (std::size_t b = 0; b < ButtonLooks.size(); ++b)
        count += Has(buttons, static_cast<DialogButton>(b)) ? 1 : 0;
    const int rowWidth = count == 0 ? 0 : count * bw + (count - 1) * bs;

    // Wide enough for a window manager to show the whole title.
    const int clientWidth = std::max(
        LargerOf(static_cast<std::int16_t>(tw), static_cast<std::int16_t>(rowWidth)) + 2 * hm,
        TitleRoom(QString::fromLatin1(look.title)));
    const int clientHeight = th + bh + vs + 2 * vm;
    setFixedSize(clientWidth, clientHeight);
    setWindowTitle(QString::fromLatin1(look.title));

    if (look.icon) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setGeometry(hm, vm, iconSize, iconSize);
        image->setPixmap(style()->standardIcon(*look.icon, nullptr, this).pixmap(iconSize));
    }

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Message"));
    // Plain text keeps characters that look like markup in the message visible as they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(message);
    // tw - blockWidth is the icon with its gap, or 0 without an icon, so the message moves to the
    // left margin by itself.
    label->setGeometry(tw - blockWidth + hm, vm, blockWidth, blockHeight);

    const auto defaultButton =
        ChosenButton(buttons, DialogButton::OK, DialogButton::Yes, DialogButton::Retry);
    // OK is a candidate for both roles, so a window with OK alone answers Enter and Escape with
    // the same button. Abort, Retry and Ignore give Retry as default and no cancel button.
    const auto cancelButton =
        ChosenButton(buttons, DialogButton::Cancel, DialogButton::No, DialogButton::OK);
    int left = (clientWidth - rowWidth) / 2;
    for (std::size_t b = 0; b < ButtonLooks.size(); ++b) {
        const auto id = static_cast<DialogButton>(b);
        if (!Has(buttons, id))
            continue;
        const ButtonLook& buttonLook = ButtonLooks[b];
        auto* button = new QPushButton(QString::fromLatin1(buttonLook.name), this);
        button->setObjectName(QString::fromLatin1(buttonLook.name));
        button->setGeometry(left, th + vm + vs, bw, bh);
        left += bw + bs;
        button->setDefault(id == defaultButton);
        if (id == cancelButton)
            cancelButton_ = button;
        // The focus is the caller's choice and may lie on another button than the default one.
        if (id == focusButton)
            button->setFocus();
        // Help would show a help topic and leave the window open; the program ships no help
        // topics, so it only keeps the window open.
        if (buttonLook.result != ResultNone)
            connect(button, &QPushButton::clicked, this,
                    [this, result = buttonLook.result] { done(result); });
    }
}

// Plain Escape is taken here because QDialog would call reject() and so answer ResultCancel even
// where No or OK is the cancel button. click() runs the button's own connection and gives its
// code. Without a cancel button the key is swallowed and the window stays open.
void TMessageForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_)
            cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close box and the system's close key close without a button.
void TMessageForm::reject() {
    done(ResultCancel);
}

DialogResult MessageDialog(std::string_view text, DialogKind kind, DialogButtons buttons,
                           DialogButton focusButton, [[maybe_unused]] int helpContext,
                           QWidget* parent, const std::function<bool()>& retryWhen) {
    TMessageForm form(text, kind, buttons, focusButton, parent);
    CentreOnScreen(form);
    QTimer poll;
    if (retryWhen) {
        // The captures by reference hold because exec() below blocks until the window closes, and
        // the timer fires only inside its event loop. The first check comes a second after the
        // start, not at once.
        QObject::connect(&poll, &QTimer::timeout, &form, [&] {
            if (retryWhen())
                form.done(ResultRetry);
        });
        poll.start(1000);
    }
    return static_cast<DialogResult>(form.exec());
}

} // namespace kavro
