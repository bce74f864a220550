#include "ui/main/main_form.h"
#include "ui/main/pictures.h"

#include "scripted_dialogs.h"
#include "ui/ui_scale.h"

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

// The contrast between a button's picture and its face, from two shots of the button: with its
// picture and without. The picture's colour is the commonest colour of the pixels it changes,
// the face's luminance the middle one of those pixels without the picture.
double PictureContrast(QToolButton& button) {
    const QImage with = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QIcon icon = button.icon();
    button.setIcon(QIcon());
    const QImage without = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    button.setIcon(icon);
    std::map<QRgb, int> glyphColours;
    std::vector<double> face;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++glyphColours[with.pixel(x, y)];
                face.push_back(Luminance(without.pixel(x, y)));
            }
    if (face.empty())
        return 1.0; // no picture to be seen
    const auto glyph = std::max_element(glyphColours.begin(), glyphColours.end(),
                                        [](auto& a, auto& b) { return a.second < b.second; });
    std::nth_element(face.begin(), face.begin() + face.size() / 2, face.end());
    return Contrast(Luminance(glyph->first), face[face.size() / 2]);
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
