/*
 * Turns world positions and objects into canvas points and moves interface rectangles onto them.
 * PlaceAt measures the gap between the wanted point and PivotPoint, then applies it as a change of
 * anchored position.
 */
#include "tutorial/PointerPlacement.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Collider.h"
#include "engine/ui/Canvas.h"

namespace lw::PointerPlacement {

Vector2 CanvasPointOfWorld(Vector3 world) {
    Camera* cam = Camera::main();
    if (!cam) return Canvas::kReferenceResolution * 0.5f;
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 CanvasPointOf(const GameObject& object) {
    if (const RectTransform* rt = object.rectTransform()) return Canvas::PixelRect(*rt).Center();
    Vector3 p = object.transform().position();
    // The collider's centre is preferred because an object's own position may lie away from its
    // middle.
    if (const Collider* c = object.GetComponent<Collider>()) p = c->worldCenter();
    return CanvasPointOfWorld(p);
}

Vector2 PivotPoint(const RectTransform& rect) {
    UiGeometry g = Canvas::Geometry(rect);
    const Vector2 pivot = rect.pivot();
    // The pixel rectangle has a top-left origin, the pivot a bottom-left one.
    return {g.rect.x + g.rect.width * pivot.x, g.rect.y + g.rect.height * (1 - pivot.y)};
}

void PlaceAt(RectTransform& rect, Vector2 canvasPoint) {
    UiGeometry g = Canvas::Geometry(rect);
    const float scale = g.scale > 0 ? g.scale : 1;
    const Vector2 now = PivotPoint(rect);
    // Pixels are divided by the scale and Y changes sign: at scale 2, a point 100 pixels right of
    // the pivot and 40 below it gives a move of (50, -20).
    const Vector2 move{(canvasPoint.x - now.x) / scale, -(canvasPoint.y - now.y) / scale};
    rect.SetAnchoredPosition(rect.anchoredPosition() + move);
}

}  // namespace lw::PointerPlacement
