/*
 * Converts points between world, viewport and screen space for an orthographic view, and poses the
 * camera to fit the map's region. Screen and ray methods are chained from the viewport
 * conversions, so the view's scale and the Y flip are each handled in one pair of inverse methods.
 * World conversions read the transform and orthographicSize on every call, so a result holds only
 * until the camera moves or resizes. FrameWorldRegion works on the region stored by
 * SetWorldRegion, which therefore has to be called first.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace lw {

namespace {
constexpr float kW = Screen::kReferenceWidth;
constexpr float kH = Screen::kReferenceHeight;
constexpr float kFrameDistance = 50;
}  // namespace

// A tagged camera wins wherever it stands in the registry; the first one seen is kept only as a
// fallback.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : ComponentRegistry<Camera>::items()) {
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() {
    ComponentRegistry<Camera>::Add(this);
}

void Camera::OnDisable() {
    ComponentRegistry<Camera>::Remove(this);
}

float Camera::pixelsPerUnit() const {
    // At size 5 the view is 10 units high, so 1920 / 10 = 192 pixels per unit.
    return kH / (2 * orthographicSize);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Quaternion rot = transform().rotation();
    Vector3 d = world - transform().position();
    float halfH = orthographicSize, halfW = halfH * aspect();
    // Projects the offset onto the view's axes. At size 5, halfW is 2.8125, so a point that far to
    // the right gives 0.5 + 2.8125 / 5.625 = 1, the right edge.
    return {0.5f + Vector3::Dot(d, rot * Vector3::Right()) / (2 * halfW),
            0.5f + Vector3::Dot(d, rot * Vector3::Up()) / (2 * halfH),
            Vector3::Dot(d, rot * Vector3::Forward())};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Quaternion rot = transform().rotation();
    float halfH = orthographicSize, halfW = halfH * aspect();
    return transform().position() + rot * Vector3::Right() * ((v.x - 0.5f) * 2 * halfW) +
           rot * Vector3::Up() * ((v.y - 0.5f) * 2 * halfH) + rot * Vector3::Forward() * v.z;
}

Vector2 Camera::ViewportToScreenPoint(Vector2 v) const {
    return {v.x * kW, (1 - v.y) * kH};
}

Vector2 Camera::ScreenToViewportPoint(Vector2 s) const {
    return {s.x / kW, 1 - s.y / kH};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Vector2 s = ViewportToScreenPoint({v.x, v.y});
    return {s.x, s.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 v = ScreenToViewportPoint({screen.x, screen.y});
    return ViewportToWorldPoint({v.x, v.y, screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 v) const {
    return {ViewportToWorldPoint({v.x, v.y, nearClipPlane}), transform().rotation() * Vector3::Forward()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToGround(Vector2 screen, float y) const {
    Ray r = ScreenPointToRay(screen);
    // A ray parallel to the ground never meets it; the origin's X and Z at height y stand in for a
    // division by nearly zero.
    if (std::fabs(r.direction.y) < Mathf::Epsilon) return {r.origin.x, y, r.origin.z};
    // From height 25 with direction.y -0.5, the plane at 0 lies (0 - 25) / -0.5 = 50 units along
    // the ray.
    return r.GetPoint((y - r.origin.y) / r.direction.y);
}

void Camera::LookAtIso(Vector3 target, float distance) {
    transform().SetRotation(IsoRotation());
    transform().SetPosition(target - IsoForward() * distance);
}

void Camera::SetWorldRegion(Vector3 min, Vector3 max) {
    // Sorted axis by axis, so the caller may pass any two opposite corners.
    regionMin_ = {std::min(min.x, max.x), std::min(min.y, max.y), std::min(min.z, max.z)};
    regionMax_ = {std::max(min.x, max.x), std::max(min.y, max.y), std::max(min.z, max.z)};
}

void Camera::ExtentAcross(Vector3 lo, Vector3 hi, Quaternion rotation, Vector2& vmin, Vector2& vmax) {
    Vector3 right = rotation * Vector3::Right(), up = rotation * Vector3::Up();
    Vector3 c = (lo + hi) * 0.5f;
    vmin = {1e30f, 1e30f}, vmax = {-1e30f, -1e30f};
    // The bits of i pick a corner: i = 5 is hi.x, lo.y, hi.z. A box's extremes along any axis lie
    // at corners, so eight points are enough.
    for (int i = 0; i < 8; ++i) {
        Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector2 q{Vector3::Dot(p - c, right), Vector3::Dot(p - c, up)};
        vmin = {std::min(vmin.x, q.x), std::min(vmin.y, q.y)};
        vmax = {std::max(vmax.x, q.x), std::max(vmax.y, q.y)};
    }
}

float Camera::OrthographicSizeToFit(float margin) const {
    Vector2 vmin, vmax;
    ExtentAcross(regionMin_, regionMax_, IsoRotation(), vmin, vmax);
    float spanX = vmax.x - vmin.x, spanY = vmax.y - vmin.y;
    // margin pixels are margin * 2 * size / kH units: solve size for both axes and take the larger.
    float fy = std::max(1e-3f, 1 - 2 * margin / kH);
    // A margin of 40 leaves 1 - 80 / 1080, about 0.926 of the width. The floor keeps the divisor
    // positive when the margins use up the whole canvas.
    float fx = std::max(1e-3f, 1 - 2 * margin / kW);
    // Size is half the view's height, so the half width is divided by the aspect to compare with
    // it.
    float size = std::max(spanY / 2 / fy, spanX / 2 / (aspect() * fx));
    // A region shrunk to a point has no span, and a size of 0 would make the conversions divide by
    // zero.
    return std::max(size, 0.01f);
}

void Camera::FrameWorldRegion(float margin) {
    Vector2 vmin, vmax;
    ExtentAcross(regionMin_, regionMax_, IsoRotation(), vmin, vmax);
    Quaternion rot = IsoRotation();
    Vector3 look = worldRegionCenter() + rot * Vector3::Right() * ((vmin.x + vmax.x) * 0.5f) +
                   rot * Vector3::Up() * ((vmin.y + vmax.y) * 0.5f);
    orthographicSize = OrthographicSizeToFit(margin);
    transform().SetRotation(rot);
    transform().SetPosition(look - IsoForward() * kFrameDistance);
}

}  // namespace lw
