/*
 * Lays out a start-up window of nested frames, a picture and a text, and gathers the ways of
 * closing it. Clicks reach it through event filters on the two labels, its own keys through
 * keyPressEvent, and keys pressed elsewhere through the same filter once it is installed on
 * another object or the application. The timer is only prepared here and does nothing until
 * StartTimer, so without that call the window stays until a click or a key.
 */
#include "ui/dialogs/splash_screen.h"

#include "ui/ui_scale.h"
#include "ui/window_place.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

namespace kavro {

// Above other windows: a window manager maps the main window, shown after it, on top of it
// otherwise, and it would spend its five seconds hidden.
TSplashScreen::TSplashScreen(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SplashScreen");
    setFont(DesignFont(8));
    setFixedSize(Scaled(407), Scaled(405));
    CentreOnScreen(*this);

    auto* outer = new QFrame(this);
    outer->setObjectName("Frame");
    outer->setFrameStyle(QFrame::Box | QFrame::Plain);
    outer->setGeometry(rect());
    auto* bevel = new QFrame(outer);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(Scaled(2));
    bevel->setGeometry(outer->rect().adjusted(1, 1, -1, -1));
    auto* inner = new QFrame(bevel);
    inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    inner->setLineWidth(Scaled(2));
    inner->setGeometry(bevel->rect().adjusted(Scaled(4), Scaled(4), -Scaled(4), -Scaled(4)));

    auto* picturePanel = new QFrame(this);
    picturePanel->setObjectName("PicturePanel");
    Place(picturePanel, 7, 7, 393, 305);
    picture_ = new QLabel(picturePanel);
    picture_->setObjectName("Picture");
    picture_->setPixmap(QPixmap(":/pictures/splash.png"));
    picture_->setScaledContents(true); // stretched to fill its frame
    Place(picture_, 8, 10, 377, 285);

    // A read-only text box of three centred lines that always has room for them all.
    text_ = new QLabel(this);
    text_->setObjectName("Text");
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Place(text_, 8, 312, 385, 73);
    text_->setAutoFillBackground(true);
    text_->setBackgroundRole(QPalette::Button);
    text_->setText(QStringList{"DUDEVAV", "..................", "[...] SONDREL [...]"}.join('\n'));

    picture_->installEventFilter(this);
    text_->installEventFilter(this);

    timer_.setInterval(TimerInterval);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Emitted before closing, so a listener can drop its pointer before QDialog's finished
        // signal follows.
        emit timedOut();
        close();
    });
}

bool TSplashScreen::eventFilter(QObject* watched, QEvent* event) {
    // Keys are taken only while the window shows; a filter left in place after closing would
    // otherwise swallow them all. Keys sent to the window itself go to keyPressEvent.
    if ((event->type() == QEvent::MouseButtonPress && (watched == picture_ || watched == text_)) ||
        (event->type() == QEvent::KeyPress && watched != this && isVisible())) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Replaces QDialog's own handling, in which Escape closes the dialog but most keys do nothing.
void TSplashScreen::keyPressEvent(QKeyEvent* event) {
    event->accept();
    close();
}

} // namespace kavro
