#pragma once
// The window and where the game sits in it. Everything is laid out on a portrait reference canvas of
// 1080 x 1920 pixels; the canvas is scaled to fit the window and centred (letterboxed), so the game looks
// the same at any window size and the bars left over show the background.
//
// Window pixels ("screen") and canvas pixels both have their origin at the top-left with Y down. The
// platform sets the size whenever the window changes; headless runs keep the default, which is the
// reference size itself, so screen and canvas coincide there. One screen per engine.

#include "engine/math/Vector.h"

namespace lw {

class Screen {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;
    static constexpr Vector2 ReferenceSize() { return {float(kReferenceWidth), float(kReferenceHeight)}; }

    // Window size in pixels (sizes below 1 count as 1).
    static void SetSize(int width, int height);
    static int width();
    static int height();

    // Window pixels per canvas pixel.
    static float scale();
    // The canvas inside the window, in window pixels.
    static Rect canvasViewport();

    static Vector2 ScreenToCanvas(Vector2 screenPixels);
    static Vector2 CanvasToScreen(Vector2 canvasPixels);

    // Per-engine state; reach it through the static functions above.
    struct State {
        int width = kReferenceWidth;
        int height = kReferenceHeight;
    };
};

}  // namespace lw
