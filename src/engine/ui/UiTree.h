#pragma once
// The interface in drawing order: the canvases that draw on their own, sorted, and within each one its
// tree depth-first, skipping inactive objects and nested canvases that draw on their own. Rendering and
// pointer hit tests walk the same order, so what is drawn last is what a press hits first.

#include <vector>

#include "engine/math/Vector.h"

namespace lw {

class Canvas;
class Graphic;
class GameObject;

class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    // `visible` is false for the graphic of a mask that hides its own graphic (it still takes hits).
    virtual void OnGraphic(Graphic& g, const Rect& clip, bool visible) = 0;
    // A mask starts clipping its children / stops. `clip` is already intersected with outer clips.
    virtual void OnPushClip(const Rect& /*clip*/) {}
    virtual void OnPopClip() {}
};

namespace UiTree {
// The canvases that draw on their own, in drawing order: world canvases, then screen canvases; by
// sorting order, then by the order they were enabled.
void CollectCanvases(std::vector<Canvas*>& out);
// Walks one canvas's tree in drawing order.
void Walk(Canvas& canvas, UiVisitor& visitor);
// The topmost graphic under a canvas point that takes hits (raycast target, enabled, inside every mask
// around it), over all canvases; null when there is none.
Graphic* Raycast(Vector2 canvasPixels);
// Every graphic under the point that takes hits, topmost first.
void RaycastAll(Vector2 canvasPixels, std::vector<Graphic*>& out);
// An unbounded clip rectangle.
inline constexpr Rect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};
Rect Intersect(const Rect& a, const Rect& b);
}  // namespace UiTree

}  // namespace lw
