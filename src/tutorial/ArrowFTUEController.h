#pragma once
// The arrow over a spot of the map, which the narrator points with. It hides itself when the level ends.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace lw {

class RectTransform;

class ArrowFTUEController : public Component {
public:
    RectTransform* fingerRect = nullptr;  // its pivot is the arrow's tip
    float showTime = 0;                   // kept for designers; nothing reads it

    void OnDestroy() override;

    // Over a world position.
    void ShowFinger(Vector3 position);
    // At a canvas point (pixels, top-left origin).
    void ShowFinger(float x, float y);
    void HideFinger();

    bool shown() const;

private:
    void HideAtLevelEnd();
    bool listening_ = false;
};

}  // namespace lw
