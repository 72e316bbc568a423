#pragma once
// The tutorial's pointing finger: over a spot of the map, over a button (following it for a second while
// it slides into place), or at a canvas point.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/routine/RoutineScheduler.h"

namespace lw {

class GameObject;
class Transform;

class FingerFTUEController : public Component {
public:
    GameObject* fingerGfx = nullptr;  // an interface object; its pivot is the fingertip

    void OnDestroy() override;

    // Over a world object.
    void ShowFingerWorld(Transform* pos);
    // Over an interface object, following it every frame for one second.
    void ShowFinger(Transform* pos);
    // At a canvas point (pixels, top-left origin).
    void ShowFinger(Vector2 canvasPoint);
    void HideFinger();

    bool shown() const;
    // The canvas point the fingertip is on.
    Vector2 tip() const;

private:
    void StopFollowing();
    RoutineHandle follow_;
};

}  // namespace lw
