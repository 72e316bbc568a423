#pragma once
// Sizes of interface rectangles, read and changed in the rectangle's own terms whatever its anchors.

#include "engine/math/Vector.h"

namespace lw {

class Component;
class RectTransform;

struct RectTransformExtensions {
    RectTransformExtensions() = delete;

    // The rectangle transform of the component's object; null for an object outside the interface.
    static RectTransform* GetRectTransform(const Component* component);

    static Vector2 GetSize(const RectTransform* trans);
    static float GetWidth(const RectTransform* trans);
    static float GetHeight(const RectTransform* trans);
    // Resizes the rectangle while its pivot stays where it is: the lower-left edge moves by the change times
    // the pivot, the upper-right edge by the change times one minus the pivot.
    static void SetSize(RectTransform* trans, Vector2 newSize);
};

}  // namespace lw
