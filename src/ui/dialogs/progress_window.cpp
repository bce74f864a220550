/*
 * Turns the reports of a running piece of work into a window and carries Cancel back as the answer
 * of report(). There is no event loop of its own: clicks and repaints are handled while report()
 * processes events, so the work must keep reporting and stop by itself on false.
 */
#include "ui/dialogs/progress_window.h"

#include "catalog/core/display_text.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kavro {
namespace {

constexpr qint64 ShowAfterMs = 500;
// Drawing the window, and the others with it, costs more than measuring a track: the latest
// report is shown a few times a second rather than each one.
constexpr qint64 RepaintMs = 200;
constexpr int Steps = 1000;

} // namespace

ProgressWindow::ProgressWindow(QWidget* parent, const std::string& title) : QDialog(parent) {
    setObjectName("ProgressWindow");
    setWindowTitle(DisplayText(title));
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    Text = new QLabel(this);
    Text->setObjectName("Text");
    Text->setTextFormat(Qt::PlainText);
    Text->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    Bar = new QProgressBar(this);
    Bar->setObjectName("Bar");
    Bar->setRange(0, Steps);
    Bar->setAccessibleName("Progress");
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName("CancelBtn");
    connect(CancelBtn, &QPushButton::clicked, this, &ProgressWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(Bar);
    layout->addWidget(CancelBtn, 0, Qt::AlignHCenter);
    started_.start();
}

bool ProgressWindow::report(std::int64_t done, std::int64_t total, const std::string& text) {
    const bool showing = !isVisible() && started_.elapsed() >= ShowAfterMs;
    if (!showing && (!isVisible() || painted_.elapsed() < RepaintMs))
        return !cancelled_;
    Text->setText(DisplayText(text));
    // 3 of 8 gives step 375 of 1000; an unknown total of 0 leaves the bar empty.
    const std::int64_t step =
        total > 0 ? std::clamp<std::int64_t>(done * Steps / total, 0, Steps) : 0;
    Bar->setValue(static_cast<int>(step));
    if (showing)
        show();
    QApplication::processEvents();
    // Restarted after the events, so the time spent repainting does not use up the pause.
    painted_.start();
    return !cancelled_;
}

void ProgressWindow::questionAnswered() {
    if (!isVisible())
        started_.restart();
}

// The base version is not called, so the window stays until its owner destroys it; the work learns
// of the cancel from report().
void ProgressWindow::reject() {
    cancelled_ = true;
    CancelBtn->setEnabled(false);
}

} // namespace kavro
