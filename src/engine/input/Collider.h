#pragma once
// A shape in the world that the pointer can hit through the camera ray: a box or a sphere, centred on
// the object (plus `center`), in the object's local space, so the transform's position, rotation and scale
// apply. Pointer handlers on the object or its parents receive the events.

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace lw {

class Collider : public Component {
public:
    enum class Shape { Box, Sphere };
    Shape shape = Shape::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere

    // Distance along the ray to the first point of the shape, or a negative number for a miss. A ray that
    // starts inside hits at 0.
    float Raycast(const Ray& ray) const;
    Vector3 worldCenter() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lw
