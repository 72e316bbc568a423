#pragma once
// The camera that draws the world: an orthographic projection along the camera object's forward axis.
// The game looks at its ground plane (world X/Z, Y up) from a fixed isometric angle, turned 45 degrees
// about Y and tipped down 30 degrees, so a square tile becomes a 2:1 diamond.
//
// Three spaces:
//   world      units of the map; a tile is 1 x 1
//   viewport   (0, 0) lower-left to (1, 1) upper-right of the view; z = distance in front of the camera
//   screen     canvas pixels of the 1080 x 1920 reference canvas, top-left origin, Y down (the space of
//              the render list and of Input::pointerPosition()); z = distance in front of the camera
// The view always has the canvas's aspect ratio: the window letterboxes the canvas (Screen).

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace lw {

class Camera : public Component {
public:
    static constexpr float kIsoPitch = 30;  // degrees below the horizon
    static constexpr float kIsoYaw = 45;    // degrees about Y
    // The isometric rotation: the camera looks along +X+Z and down.
    static Quaternion IsoRotation() { return Quaternion::Euler(kIsoPitch, kIsoYaw, 0); }
    static Vector3 IsoForward() { return IsoRotation() * Vector3::Forward(); }

    // The enabled camera tagged "MainCamera", or else the first enabled camera; null when there is none.
    static Camera* main();

    float orthographicSize = 5;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    static constexpr float aspect() { return 1080.0f / 1920.0f; }
    // Canvas pixels per world unit.
    float pixelsPerUnit() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector2 ScreenToViewportPoint(Vector2 screen) const;
    Vector2 ViewportToScreenPoint(Vector2 viewport) const;
    // Rays start on the near plane and run along the camera's forward axis.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    // Where a screen point lands on the horizontal plane at height `y`.
    Vector3 ScreenToGround(Vector2 screen, float y = 0) const;

    // Puts the camera on the isometric axis through `target`, `distance` units back.
    void LookAtIso(Vector3 target, float distance = 50);

    // The extent of the box lo..hi across a view turned by `rotation`: min and max along the view's right
    // and up axes, measured from the box's centre.
    static void ExtentAcross(Vector3 lo, Vector3 hi, Quaternion rotation, Vector2& min, Vector2& max);

    // The part of the ground the map occupies (X/Z; Y of min and max gives its lowest and highest point).
    void SetWorldRegion(Vector3 min, Vector3 max);
    Vector3 worldRegionMin() const { return regionMin_; }
    Vector3 worldRegionMax() const { return regionMax_; }
    // The camera pose and size that show the whole region with `margin` canvas pixels to spare on every
    // side, looking from the isometric angle: writes position, rotation and orthographic size.
    void FrameWorldRegion(float margin = 40);
    // The orthographic size FrameWorldRegion would pick, and the point it would look at.
    float OrthographicSizeToFit(float margin) const;
    Vector3 worldRegionCenter() const { return (regionMin_ + regionMax_) * 0.5f; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 regionMin_{};
    Vector3 regionMax_{};
};

}  // namespace lw
