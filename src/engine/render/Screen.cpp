/*
 * Maps between window pixels and the fixed reference canvas, which is scaled evenly and centred in
 * the window.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/PerEngine.h"

namespace lw {

namespace {
Screen::State& S() {
    return PerEngine<Screen::State>::Get();
}
}  // namespace

void Screen::SetSize(int width, int height) {
    // At least 1, so that scale() stays above zero and ScreenToCanvas can divide by it.
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}

int Screen::width() {
    return S().width;
}

int Screen::height() {
    return S().height;
}

float Screen::scale() {
    return std::min(S().width / float(kReferenceWidth), S().height / float(kReferenceHeight));
}

Rect Screen::canvasViewport() {
    float s = scale();
    float w = kReferenceWidth * s, h = kReferenceHeight * s;
    // A 1080 x 2400 window has scale 1, which leaves (2400 - 1920) / 2 = 240 pixels above and
    // below.
    return {(S().width - w) * 0.5f, (S().height - h) * 0.5f, w, h};
}

Vector2 Screen::ScreenToCanvas(Vector2 p) {
    Rect v = canvasViewport();
    float s = scale();
    return {(p.x - v.x) / s, (p.y - v.y) / s};
}

Vector2 Screen::CanvasToScreen(Vector2 p) {
    Rect v = canvasViewport();
    float s = scale();
    return {v.x + p.x * s, v.y + p.y * s};
}

}  // namespace lw
