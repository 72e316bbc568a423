#pragma once
// The hit-point bar over an enemy: hidden until its fight is about to begin, full when shown, then a
// bright bar that drops at once with every hit over a pale one that trails after it, so the player sees
// how much the last hit took. Hidden again on death and at every hand-out from the pool.
//
// With `showInFights` (the hero's) the bar shows itself in every fight with the hit points as they are,
// and hides when the fight is over.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace lw {

class Camera;
class Killable;
class Slider;

class HpBarController : public Component {
public:
    Killable* killable = nullptr;      // the character's own, when it first runs
    Ref<Transform> hpCanvas;           // the bar's world canvas
    Slider* hpSliderTop = nullptr;     // the current hit points
    Slider* hpSliderBotton = nullptr;  // the trailing value
    bool followCam = true;
    bool showInFights = false;
    Camera* _cam = nullptr;

    // Both bars to the current hit points: the top one at once, the bottom one over 0.3 s.
    void SetHpSlider(int amount);
    void ToggleHpBar(bool val);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnSpawned() override;

private:
    void FaceCamera();
    void SetBoth(float max, float value);
    void ShowAsItIs(bool show);

    Ref<Killable> _subscribed;
    Tween _trail;
};

}  // namespace lw
