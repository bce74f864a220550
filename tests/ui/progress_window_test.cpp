#include "ui/dialogs/progress_window.h"
#include "ui/dialogs/qt_user_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kavro {
namespace {

void WaitPastTheShowingDelay() {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
}
// Reports come in faster than the window shows them; the next one after this is shown.
void WaitForTheNextShowing() {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

// Input the user gives while the work runs: it waits in the queue for the next report.
void QueueClick(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QApplication::postEvent(widget,
                            new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}
void QueueKey(QWidget* widget, int key) {
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// Counts the times it was painted.
class Painted : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(ProgressWindow, ShowsAfterHalfASecondAndKeepsTheWindowsPainted) {
    Painted window;
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    ProgressWindow progress(&window, "Copy to Disk");
    EXPECT_TRUE(progress.report(0, 10, "File 1 of 2"));
    EXPECT_FALSE(progress.isVisible()); // short work shows nothing

    WaitPastTheShowingDelay();
    const int paints = window.paints;
    window.update();
    EXPECT_TRUE(progress.report(5, 10, "File 2 of 2"));
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle(), "Copy to Disk");
    EXPECT_EQ(progress.Text->text(), "File 2 of 2");
    EXPECT_EQ(progress.Bar->value(), progress.Bar->maximum() / 2);
    EXPECT_GT(window.paints, paints);

    WaitForTheNextShowing();
    EXPECT_TRUE(progress.report(20, 10, "more than the estimate"));
    EXPECT_EQ(progress.Bar->value(), progress.Bar->maximum());
    WaitForTheNextShowing();
    EXPECT_TRUE(progress.report(0, 0, "nothing to do"));
    EXPECT_EQ(progress.Bar->value(), 0);
}

// Work that reports thousands of times a second is drawn a few times a second, the latest
// report each time.
TEST(ProgressWindow, ManyReportsAreShownAFewTimesASecond) {
    Painted window;
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    ProgressWindow progress(&window, "Import from ");
    WaitPastTheShowingDelay();
    const int paints = window.paints;
    QElapsedTimer clock;
    clock.start();
    int reports = 0;
    while (clock.elapsed() < 1000) {
        window.update();
        ASSERT_TRUE(progress.report(reports, 1000000, "Track " + std::to_string(reports)));
        ++reports;
    }
    EXPECT_GT(reports, 1000);
    EXPECT_GE(window.paints - paints, 2);
    EXPECT_LE(window.paints - paints, 8);
    const int shown = std::stoi(progress.Text->text().mid(6).toStdString());
    EXPECT_GT(shown, reports / 2);
}

TEST(ProgressWindow, TimeSpentOnAQuestionIsNoWork) {
    ProgressWindow progress(nullptr, "Copy to Disk");
    EXPECT_TRUE(progress.report(0, 2, "File 1 of 2"));
    WaitPastTheShowingDelay(); // the user inserts a CD
    progress.questionAnswered();
    EXPECT_TRUE(progress.report(1, 2, "File 2 of 2"));
    EXPECT_FALSE(progress.isVisible());
    WaitPastTheShowingDelay();
    EXPECT_TRUE(progress.report(1, 2, "File 2 of 2"));
    EXPECT_TRUE(progress.isVisible());
    progress.questionAnswered(); // once shown, it stays
    EXPECT_TRUE(progress.isVisible());
}

TEST(ProgressWindow, CancelButtonAndEscapeStopTheWork) {
    for (const bool escape : {false, true}) {
        ProgressWindow progress(nullptr, "Set Tracks Sizes");
        WaitPastTheShowingDelay();
        ASSERT_TRUE(progress.report(1, 3, "Track 1 of 3"));
        ASSERT_TRUE(progress.isVisible());
        if (escape)
            QueueKey(&progress, Qt::Key_Escape);
        else
            QueueClick(progress.CancelBtn);
        WaitForTheNextShowing();
        EXPECT_FALSE(progress.report(2, 3, "Track 2 of 3"));
        EXPECT_FALSE(progress.report(3, 3, "Track 3 of 3"));
        EXPECT_TRUE(progress.isVisible()); // until the work has ended
    }
}

TEST(ProgressWindow, OneWindowPerPieceOfWork) {
    QtUserDialogs dialogs;
    EXPECT_TRUE(dialogs.showProgress(1, 2, "no work started"));
    dialogs.startProgress("Copy to Disk");
    ASSERT_NE(dialogs.progress(), nullptr);
    EXPECT_EQ(dialogs.progress()->CancelBtn->text(), "Cancel");
    EXPECT_TRUE(dialogs.showProgress(1, 2, "File 1 of 2"));
    dialogs.endProgress();
    EXPECT_EQ(dialogs.progress(), nullptr);
}

// Work started from a modal dialog (tags read for the import dialog) shows over that dialog
// and keeps it waiting: its buttons cannot start the work again meanwhile.
TEST(ProgressWindow, WorkOfAModalDialogShowsOverIt) {
    QWidget window;
    window.show();
    QtUserDialogs dialogs(&window);
    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    dialogs.startProgress("Fill blank names from tags");
    ASSERT_NE(dialogs.progress(), nullptr);
    EXPECT_EQ(dialogs.progress()->parentWidget(), &dialog);
    dialogs.endProgress();
    dialog.hide();
    dialogs.startProgress("Copy to Disk");
    EXPECT_EQ(dialogs.progress()->parentWidget(), &window);
    dialogs.endProgress();
}

} // namespace
} // namespace kavro
