#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kavro {

// The progress of a long piece of work, with Cancel. It stays hidden until the work has taken
// half a second; from then on it shows the latest report a few times a second, letting the
// program's windows repaint and the user reach Cancel, while the rest of the window waits, as
// it does for any modal dialog.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    ProgressWindow(QWidget* parent, const std::string& title);

    // Answers false once Cancel has been chosen (seen when the window next shows a report).
    bool report(std::int64_t done, std::int64_t total, const std::string& text);
    // The user has answered a question of the work: the time it waited for the answer was no
    // work, so a hidden window waits its half second afresh.
    void questionAnswered();

    QLabel* Text;
    QProgressBar* Bar;
    QPushButton* CancelBtn;

protected:
    void reject() override; // Escape and the close box cancel too

private:
    QElapsedTimer started_;
    QElapsedTimer painted_; // since the window last showed a report
    bool cancelled_ = false;
};

} // namespace kavro
