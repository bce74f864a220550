#include "ui/controls/slider.h"
#include "ui/main/main_form.h"
#include "ui/main/pictures.h"

#include "scripted_dialogs.h"
#include "ui/ui_scale.h"
#include "window_parts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>

namespace kavro {
namespace {

// WCAG's relative luminance of an sRGB colour.
double Luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The contrast of what differs between two shots of a control with what was there before: the
// colour of the change is the commonest colour of the pixels that differ, the face's luminance
// the middle one of those pixels in the first shot. 1 when nothing differs.
double ChangeContrast(const QImage& before, const QImage& after) {
    std::map<QRgb, int> changedColours;
    std::vector<double> face;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changedColours[after.pixel(x, y)];
                face.push_back(Luminance(before.pixel(x, y)));
            }
    if (face.empty())
        return 1.0;
    const auto commonest = std::max_element(changedColours.begin(), changedColours.end(),
                                            [](auto& a, auto& b) { return a.second < b.second; });
    std::nth_element(face.begin(), face.begin() + face.size() / 2, face.end());
    return Contrast(Luminance(commonest->first), face[face.size() / 2]);
}

QImage Shot(QWidget& control) {
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A button's picture against its face: shots without and with the picture.
double PictureContrast(QToolButton& button) {
    const QIcon icon = button.icon();
    button.setIcon(QIcon());
    const QImage without = Shot(button);
    button.setIcon(icon);
    return ChangeContrast(without, Shot(button));
}

// A control's sign of the keyboard focus against its face: shots without and with the focus.
double FocusContrast(QWidget& control, QWidget& elsewhere) {
    elsewhere.setFocus();
    const QImage without = Shot(control);
    control.setFocus(Qt::TabFocusReason);
    return control.hasFocus() ? ChangeContrast(without, Shot(control)) : 0.0;
}

class ButtonContrastTest : public ::testing::TestWithParam<const char*> {
protected:
    ButtonContrastTest() {
        SetUiScale(1.0);
        QStyle* style = QApplication::setStyle(GetParam());
        styleFound = style != nullptr;
        // What the program gets when started with -style: the style's own palette.
        if (style)
            QApplication::setPalette(style->standardPalette());
        form = std::make_unique<TMainForm>(std::vector<std::string>{}, &dialogs);
        form->show();
        form->activateWindow();
        for (int i = 0; i < 10 && !form->isActiveWindow(); ++i)
            QApplication::processEvents(); // only an active window's controls have the focus
    }
    ~ButtonContrastTest() override {
        form.reset();
        QApplication::setStyle("Fusion");
        QApplication::setPalette(QApplication::style()->standardPalette());
        SetUiScale(std::nullopt);
    }

    bool styleFound = false;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

TEST_P(ButtonContrastTest, EveryPictureStandsOutFromItsButton) {
    ASSERT_TRUE(styleFound) << GetParam() << " is not installed; styles here: "
                            << QStyleFactory::keys().join(", ").toStdString();
    std::vector<QToolButton*> buttons;
    for (QToolButton* button : form->findChildren<QToolButton*>())
        if (button->isVisible() && !button->icon().isNull())
            buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 11u); // the tool row's six and the player row's five
    for (QToolButton* button : buttons) {
        button->setEnabled(true); // the setup button waits for the decoder library
        const double contrast = PictureContrast(*button);
        std::cout << GetParam() << " " << button->objectName().toStdString() << " " << contrast
                  << " : 1\n";
        EXPECT_GE(contrast, 3.0) << GetParam() << " " << button->objectName().toStdString();
    }
}

TEST_P(ButtonContrastTest, TheKeyboardFocusStandsOutOnButtonsAndSliders) {
    ASSERT_TRUE(styleFound) << GetParam() << " is not installed";
    QWidget* list = Part<QWidget>(*form, "all");
    std::vector<QWidget*> controls = {Part<QWidget>(*form, "BtnPause"),
                                      Part<QWidget>(*form, "SetupBtn")};
    for (TSlider* slider : form->findChildren<TSlider*>())
        controls.push_back(slider);
    ASSERT_EQ(controls.size(), 4u);
    for (QWidget* control : controls) {
        const std::string name = control->objectName().toStdString();
        control->setEnabled(true);
        const double contrast = FocusContrast(*control, *list);
        std::cout << GetParam() << " focus of " << name << " " << contrast << " : 1\n";
        EXPECT_GE(contrast, 3.0) << GetParam() << " " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ButtonContrastTest,
                         ::testing::Values("Fusion", "Adwaita", "Adwaita-Dark"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The share of a picture's covered pixels that are only partly covered: its soft edge.
double SoftEdge(const QImage& image) {
    int covered = 0;
    int partly = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            covered += alpha > 0;
            partly += alpha > 0 && alpha < 255;
        }
    return covered ? double(partly) / covered : 1.0;
}

TEST(PictureTest, IsDrawnAtTheScreensPixelsAtTwiceTheScale) {
    for (int id = int(PictureId::Setup); id <= int(PictureId::Next); ++id) {
        const QIcon icon = Picture(PictureId(id));
        const QPixmap single = icon.pixmap(QSize(16, 16), 1.0);
        const QPixmap twice = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(twice.size(), QSize(32, 32)) << id;
        EXPECT_EQ(twice.devicePixelRatio(), 2.0) << id;
        // An enlarged small picture keeps or widens its soft edge; one drawn at the screen's
        // pixels has an edge half as wide (a square on the pixel grid has none at all).
        const double enlarged = SoftEdge(
            single.toImage().scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        EXPECT_LE(SoftEdge(twice.toImage()), 0.75 * std::min(SoftEdge(single.toImage()), enlarged))
            << id;
    }
}

TEST(PictureTest, TakesTheColourOfButtonTextWhenPainted) {
    const QPalette before = QApplication::palette();
    for (const QColor text : {QColor(0, 0, 0), QColor(238, 238, 236)}) {
        QPalette palette = before;
        palette.setColor(QPalette::ButtonText, text);
        QApplication::setPalette(palette);
        const QImage picture = Picture(PictureId::Stop).pixmap(16, 16).toImage();
        EXPECT_EQ(QColor(picture.pixel(8, 8)), text); // the middle of the stop square
    }
    QApplication::setPalette(before);
}

} // namespace
} // namespace kavro
