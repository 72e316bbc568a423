#pragma once
// The root of an interface tree. A screen canvas covers the 1080 x 1920 reference canvas (its rectangle
// is exactly that size, whatever the window); a world canvas hangs in the world at its transform (hit-point
// bars over characters), `worldUnitsPerPixel` world units per interface unit, facing the camera.
//
// Canvases draw in order of `sortingOrder` (world canvases before screen canvases); a canvas nested in
// another draws as part of its parent unless it overrides sorting, in which case it draws with its own
// order, above or below the others: pop-ups and tutorial highlights lift elements out of their screen so.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector.h"

namespace lw {

// Where an interface rectangle appears on the canvas.
struct UiGeometry {
    Rect rect;            // canvas pixels, top-left origin, Y down, scale applied
    float rotation = 0;   // degrees clockwise on screen
    float scale = 1;      // canvas pixels per interface unit (vertical)
    bool visible = true;  // false when it cannot be placed (no camera for a world canvas)
};

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    // Set before the canvas is enabled (in the builder's activation batch).
    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float worldUnitsPerPixel = 0.01f;  // world canvases

    static constexpr Vector2 kReferenceResolution{1080, 1920};

    // True for a canvas at the top of its tree (no canvas above it).
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Draws in its own place in the canvas order: a root canvas, or a nested one that overrides sorting.
    bool drawsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
    RectTransform& rectTransform() const { return *gameObject().rectTransform(); }

    // The canvas of an object: the nearest Canvas on it or above it, or null.
    static Canvas* Of(const GameObject& object);
    // Where an interface rectangle is on the canvas (through its root canvas).
    static UiGeometry Geometry(const RectTransform& rect);
    static Rect PixelRect(const RectTransform& rect) { return Geometry(rect).rect; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Order of enabling, to keep draw order stable among canvases of equal sorting order.
    uint64_t enableStamp() const { return stamp_; }

private:
    void ApplyRootSize();
    uint64_t stamp_ = 0;
};

}  // namespace lw
