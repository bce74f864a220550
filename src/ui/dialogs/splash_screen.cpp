#include "ui/dialogs/splash_screen.h"

#include "ui/ui_scale.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace kavro {

TSplashScreen::TSplashScreen(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("SplashScreen");
    setFixedSize(Scaled(407), Scaled(405));

    auto* outer = new QFrame(this);
    outer->setObjectName("Panel1");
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
    picturePanel->setObjectName("Panel2");
    picturePanel->setGeometry(Scaled(7), Scaled(7), Scaled(393), Scaled(305));
    picture_ = new QLabel(picturePanel);
    picture_->setObjectName("Image1");
    picture_->setPixmap(QPixmap(":/pictures/splash.png"));
    picture_->setScaledContents(true); // stretched to fill its frame
    picture_->setGeometry(Scaled(8), Scaled(10), Scaled(377), Scaled(285));

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("Memo1");
    text_->setReadOnly(true);
    text_->setFrameStyle(QFrame::NoFrame);
    text_->setGeometry(Scaled(8), Scaled(312), Scaled(385), Scaled(73));
    text_->setBackgroundRole(QPalette::Button);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    text_->setPalette(palette);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->clear();
    for (const char* line : {"DUDEVAV", "..................", "[...] SONDREL [...]"})
        text_->appendPlainText(line);
    for (QTextBlock block = text_->document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(format);
    }

    picture_->installEventFilter(this);
    text_->viewport()->installEventFilter(this);

    timer_.setInterval(TimerInterval);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        emit timedOut();
        close();
    });
}

bool TSplashScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == picture_ || watched == text_->viewport())) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSplashScreen::keyPressEvent(QKeyEvent* event) {
    event->accept();
    close();
}

} // namespace kavro
