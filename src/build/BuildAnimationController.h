#pragma once
// A building's landing: its graphics drop from above onto the slot, a burst of dust plays where it
// lands and its zone effect shows for a moment.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace lw {

class GameObject;
class Transform;

class BuildAnimationController : public Component {
public:
    Ref<Transform> gfx;         // the building's graphics
    std::string spawnVfx;       // the object pool's key of the landing burst; empty: none
    Ref<GameObject> zoneVfx;    // shown for zonePlayTime seconds after landing; none: nothing
    float zonePlayTime = 1;     // seconds
    float animDuration = 0.4f;  // seconds
    Ease ease = Ease::OutSine;

    // Fall(), then Vfx().
    void Spawn();
    // The graphics start 10 units up and come down to the building's height over animDuration.
    void Fall();
    void Vfx();
    // The graphics grow from nothing to full size over animDuration.
    void Scale();
};

}  // namespace lw
