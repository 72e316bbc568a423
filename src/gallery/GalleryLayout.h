#pragma once
// Where everything of the interface gallery sits on the 1080 x 1920 reference canvas, in canvas pixels
// (top-left origin, Y down). The gallery scene places its objects from these rectangles and the
// screenshot test looks for them at the same places, so the two cannot drift apart.
//
// Panels are absolute; the rectangles inside a panel are relative to the panel's top-left corner
// (Within() makes them absolute). One grid: 40 px outer margin, 24 px between panels, 28 px inside.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace lw::GalleryLayout {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
inline constexpr float kMargin = 40;
inline constexpr float kGutter = 24;
inline constexpr float kPadding = 28;
inline constexpr float kColumnWidth = (kCanvasWidth - 2 * kMargin - kGutter) / 2;  // 488
inline constexpr float kFullWidth = kCanvasWidth - 2 * kMargin;                    // 1000
inline constexpr float kLeftX = kMargin;
inline constexpr float kRightX = kMargin + kColumnWidth + kGutter;

constexpr Rect Within(Rect parent, Rect child) {
    return {parent.x + child.x, parent.y + child.y, child.width, child.height};
}

// The heading over the map, and the frame-rate counter across from it.
inline constexpr Rect kTitle{kMargin, 36, 560, 86};
inline constexpr Rect kSubtitle{kMargin, 122, 560, 40};
inline constexpr Rect kFps{kCanvasWidth - kMargin - 300, 52, 300, 44};

// The sample map: the middle of its ground lands here, and its 9 x 7 tiles span this many pixels
// across (the camera is framed to it).
inline constexpr int kMapColumns = 9;
inline constexpr int kMapRows = 7;
inline constexpr Vector2 kMapCentre{540, 398};
inline constexpr float kMapWidth = 860;

// Rows of panels below the map.
inline constexpr float kRow1Y = 672, kRow1H = 300;
inline constexpr float kRow2Y = kRow1Y + kRow1H + kGutter, kRow2H = 300;
inline constexpr float kRow3Y = kRow2Y + kRow2H + kGutter, kRow3H = 236;
inline constexpr float kRow4Y = kRow3Y + kRow3H + kGutter, kRow4H = kCanvasHeight - kMargin - kRow4Y;

// Every panel has a caption along its top.
inline constexpr Rect kCaption{kPadding, 20, 432, 40};
inline constexpr Rect kWideCaption{kPadding, 20, kFullWidth - 2 * kPadding, 40};

// Buttons: a normal and a disabled one side by side, and the ButtonXL that opens the pop-up.
inline constexpr Rect kButtonsPanel{kLeftX, kRow1Y, kColumnWidth, kRow1H};
inline constexpr Rect kPlayButton{kPadding, 80, 204, 88};
inline constexpr Rect kDisabledButton{kPadding + 204 + 24, 80, 204, 88};
inline constexpr Rect kPopupButton{kPadding, 188, 432, 88};

// The hero: a hit-point bar and three power cards with their elements and cooldowns.
inline constexpr Rect kHeroPanel{kRightX, kRow1Y, kColumnWidth, kRow1H};
inline constexpr Rect kHpBar{kPadding, 80, 432, 56};
inline constexpr float kHpFill = 86.0f / 120.0f;
inline constexpr float kCardSize = 120;
inline constexpr Rect kPowerCard(int i) {
    return {kPadding + i * (kCardSize + 36), 156, kCardSize, kCardSize};
}
// The share of each card's cooldown still to run (0: ready).
inline constexpr float kCooldown[3] = {0.65f, 0, 0.3f};

// A slider with its value, and an input field.
inline constexpr Rect kSettingsPanel{kLeftX, kRow2Y, kColumnWidth, kRow2H};
inline constexpr Rect kVolumeLabel{kPadding, 72, 300, 48};
inline constexpr Rect kVolumeValue{kPadding + 300, 72, 132, 48};
inline constexpr Rect kSlider{kPadding, 124, 432, 52};
inline constexpr float kSliderValue = 0.7f;
inline constexpr Rect kInputField{kPadding, 196, 432, 76};

// A panel that shows and hides itself, the button that toggles it and what state it is in.
inline constexpr Rect kTogglePanel{kRightX, kRow2Y, kColumnWidth, kRow2H};
inline constexpr Rect kToggleButton{kPadding, 80, 180, 76};
inline constexpr Rect kToggleState{kPadding + 180 + 24, 80, 228, 76};
inline constexpr Rect kToggledCard{kPadding, 176, 432, 96};

// A scroll view of item tiles in a row, tinted by rareness.
inline constexpr Rect kItemsPanel{kLeftX, kRow3Y, kFullWidth, kRow3H};
inline constexpr Rect kItemsViewport{kPadding, 72, kFullWidth - 2 * kPadding, 136};
inline constexpr float kItemTile = 136;
inline constexpr float kItemSpacing = 16;

// Rich text with colour tags and inline icons.
inline constexpr Rect kTextPanel{kLeftX, kRow4Y, kColumnWidth, kRow4H};
inline constexpr Rect kRichLine1{kPadding, 80, 432, 104};
inline constexpr Rect kRichLine2{kPadding, 204, 432, 56};

// Motion: a keyframed text and a pulsing icon.
inline constexpr Rect kMotionPanel{kRightX, kRow4Y, kColumnWidth, kRow4H};
inline constexpr Rect kLoopText{kPadding, 112, 280, 120};
inline constexpr Rect kPulseIcon{kPadding + 300, 112, 120, 120};

// The pop-up, in the middle of the canvas.
inline constexpr Rect kDialog{140, 600, 800, 680};

// Colours the gallery uses beyond the shared palette (content/UiBuilder.h).
inline constexpr Color kWell = Color::Rgb(0x1A2038);  // sunken tracks and fields inside panels
inline constexpr Color kFire = Color::Rgb(0xFF6B3D);
inline constexpr Color kEarth = Color::Rgb(0x8BC34A);
inline constexpr Color kWater = Color::Rgb(0x3DA5FF);

}  // namespace lw::GalleryLayout
