#pragma once
// Where the tutorial's pointers go: the canvas point (pixels, top-left origin, Y down) of a world point
// as the main camera sees it, or of any object (an interface rectangle's centre, a world object's
// collider), and moving an interface rectangle so that its pivot sits on such a point.

#include "engine/math/Vector.h"

namespace lw {

class GameObject;
class RectTransform;

namespace PointerPlacement {

// The canvas point of a world position; the canvas centre when there is no camera.
Vector2 CanvasPointOfWorld(Vector3 world);
// The centre of an interface rectangle, or the canvas point of a world object (its collider's centre).
Vector2 CanvasPointOf(const GameObject& object);
// Moves `rect` (by its anchored position) so that its pivot lands on `canvasPoint`.
void PlaceAt(RectTransform& rect, Vector2 canvasPoint);
// Where `rect`'s pivot is now, in canvas pixels.
Vector2 PivotPoint(const RectTransform& rect);

}  // namespace PointerPlacement
}  // namespace lw
