#include "ui/dialogs/splash_screen.h"

#include "ui/ui_scale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kavro {
namespace {

// The design's measures, set before the splash is made.
struct DesignScale {
    DesignScale() { SetUiScale(1.0); }
    ~DesignScale() { SetUiScale(std::nullopt); }
};

class SplashTest : public testing::Test {
protected:
    SplashTest() {
        splash.show();
        QApplication::processEvents();
    }

    QLabel* picture() const { return splash.findChild<QLabel*>("Picture"); }
    QLabel* text() const { return splash.findChild<QLabel*>("Text"); }

    // Must stay ahead of splash: members are made in this order and destroyed in reverse, so the
    // scale holds for the splash's whole life.
    DesignScale scale;
    TSplashScreen splash;
};

// The picture is compiled into the program: without it the frame is an empty grey area.
TEST_F(SplashTest, ShowsThePictureBuiltIntoTheProgram) {
    ASSERT_NE(picture(), nullptr);
    const QImage image = picture()->pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(250, 187));
    // Looking at every 7th pixel both ways is enough to tell a picture from a flat area, which
    // would give one colour.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 16u);
    EXPECT_EQ(picture()->size(), QSize(377, 285)); // stretched into its frame
}

struct InkBand {
    int top, bottom, left, right;
};

// The runs of pixel rows of an image that hold anything other than the background colour, with
// the leftmost and rightmost such pixel of each run.
std::vector<InkBand> InkBands(const QImage& image, QRgb background) {
    std::vector<InkBand> bands;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background)
                continue;
            if (left < 0)
                left = x;
            right = x;
        }
        if (left < 0) {
            inBand = false;
            continue;
        }
        // The first inked row opens a band and a blank row closes it, so ink on rows 3 to 9 and 14
        // to 20 gives two bands. Later rows move the bottom down and widen the sides.
        if (!inBand)
            bands.push_back({y, y, left, right});
        InkBand& band = bands.back();
        band.bottom = y;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
        inBand = true;
    }
    return bands;
}

TEST_F(SplashTest, ShowsItsThreeLinesWholeAndCentred) {
    ASSERT_NE(text(), nullptr);
    EXPECT_EQ(text()->text(), "DUDEVAV\n..................\n[...] SONDREL [...]");
    for (const QScrollBar* bar : splash.findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible());

    const QImage drawn = text()->grab().toImage();
    const QRgb background = text()->palette().color(QPalette::Button).rgb();
    const std::vector<InkBand> lines = InkBands(drawn, background);
    ASSERT_EQ(lines.size(), 3u);
    for (const InkBand& line : lines) {
        EXPECT_LT(line.bottom, drawn.height() - 1); // not cut at the bottom edge
        // Compares the margin left of the ink with the margin right of it.
        EXPECT_NEAR(line.left, drawn.width() - 1 - line.right, 3) << "line at " << line.top;
    }
}

TEST_F(SplashTest, ClosesAtAKeyOrAClickOnPictureOrText) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&splash, &key);
    EXPECT_FALSE(splash.isVisible());
    for (QLabel* target : {picture(), text()}) {
        // Closing hides the splash but leaves the object alive, so it can be shown again for the
        // next click.
        splash.show();
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5),
                          target->mapToGlobal(QPoint(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &click);
        EXPECT_FALSE(splash.isVisible()) << target->objectName().toStdString();
    }
}

// As a popup that takes no keys (on Wayland) it filters the program's: a key pressed in
// another window closes it and goes no further.
TEST_F(SplashTest, FilteringOtherWindowsAKeyThereClosesIt) {
    QWidget window;
    window.show();
    qApp->installEventFilter(&splash);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(QApplication::sendEvent(&window, &key)) << "taken by the splash";
    EXPECT_FALSE(splash.isVisible());
    qApp->removeEventFilter(&splash);
}

} // namespace
} // namespace kavro
