#pragma once

#include <QSize>

namespace kavro::slider_design {

// Every measure of the slider in design pixels (144 per inch). Screen scaling multiplies these
// and the picture sizes below by the one scale factor; nothing else in the slider is a length.
inline constexpr int Margin = 6;        // free border on every side of ruler and thumb
inline constexpr int TickSpacing = 7;   // from the top (left) of the control to the ticks, past
                                        // the thicker of thumb and ruler
inline constexpr int FocusInset = 2;    // the focus frame lies this far inside the control
inline constexpr int TickLength = 3;    // inner tick marks
inline constexpr int EndTickLength = 4; // ticks at the minimum and the maximum
inline constexpr int MinTickGap = 3;    // ticks closer than this are thinned out
inline constexpr int EdgeSize = 2;      // ends of the ruler picture that are never repeated
inline constexpr QSize DefaultSize{140, 40};

// Built-in pictures. A thumb picture holds its normal and pressed states side by side.
inline constexpr QSize HThumbPicture{18, 17};
inline constexpr QSize HRulerPicture{10, 10};
inline constexpr QSize VThumbPicture{34, 9};
inline constexpr QSize VRulerPicture{8, 10};

} // namespace kavro::slider_design
