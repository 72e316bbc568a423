#include "engine/input/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace lw {

void Collider::OnEnable() {
    ComponentRegistry<Collider>::Add(this);
}

void Collider::OnDisable() {
    ComponentRegistry<Collider>::Remove(this);
}

Vector3 Collider::worldCenter() const {
    return transform().TransformPoint(center);
}

float Collider::Raycast(const Ray& ray) const {
    // Test in the collider's own space, where the shape is axis-aligned (or round); the ray parameter is
    // the same in both spaces because the mapping is affine, so distances carry back unchanged.
    const Transform& t = transform();
    Vector3 o = t.InverseTransformPoint(ray.origin) - center;
    Vector3 d = t.InverseTransformPoint(ray.origin + ray.direction) - center - o;
    if (shape == Shape::Sphere) {
        float a = Vector3::Dot(d, d), b = Vector3::Dot(o, d), c = Vector3::Dot(o, o) - radius * radius;
        if (c <= 0) return 0;
        if (a < Mathf::Epsilon) return -1;
        float disc = b * b - a * c;
        if (disc < 0) return -1;
        float hit = (-b - std::sqrt(disc)) / a;
        return hit >= 0 ? hit : -1;
    }
    float tmin = -1e30f, tmax = 1e30f;
    const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    const float half[3] = {size.x / 2, size.y / 2, size.z / 2};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dd[i]) < 1e-9f) {
            if (oo[i] < -half[i] || oo[i] > half[i]) return -1;
            continue;
        }
        float t1 = (-half[i] - oo[i]) / dd[i], t2 = (half[i] - oo[i]) / dd[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    if (tmax < 0) return -1;
    return std::max(tmin, 0.0f);
}

}  // namespace lw
