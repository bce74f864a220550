#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace kavro {

// The window shown at start-up and by About: a picture and three lines of text. It closes at
// a click on either or at any key, and, when its timer runs, after five seconds. Installed as
// an event filter elsewhere (a popup that takes no keys), a key pressed there closes it too.
class TSplashScreen : public QDialog {
    Q_OBJECT

public:
    static constexpr int TimerInterval = 5000;

    explicit TSplashScreen(QWidget* parent = nullptr);

    void StartTimer() { timer_.start(); }
    QTimer& timer() { return timer_; }

signals:
    void timedOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer timer_;
    QLabel* picture_;
    QLabel* text_;
};

} // namespace kavro
