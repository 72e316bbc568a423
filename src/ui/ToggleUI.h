#pragma once
// A panel that shows and hides itself with a short animation of its graphics' alpha, its position and
// its scale (each only if switched on). With Enable activation it plays in every time its object is
// enabled; with Manual activation it waits for ToggleOn / ToggleOff / Toggle, and can start shown or
// hidden.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace lw {

class Graphic;

enum class ActivationType { Enable = 0, Manual = 1 };
enum class OnAwakeMode { DoNothig = 0, On = 1, Off = 2 };

class ToggleUI : public Component {
public:
    ActivationType activationType = ActivationType::Enable;
    OnAwakeMode setOnAwake = OnAwakeMode::DoNothig;
    bool animateAlpha = false;
    bool animatePosition = false;
    bool animateSize = false;
    float delay = 0;
    float animationTimeToIn = 0.2f;
    float animationTimeToOut = 0.2f;
    Ease easeToOn = kDefaultEase;
    Ease easeToOff = kDefaultEase;
    // Set by the designer as an offset from the shown position; the hidden position once awake.
    Vector3 toggleOffPos;
    Vector3 toggleOnPos;
    Vector3 toggleOnScale;

    bool hasAnimation() const { return animateAlpha || animatePosition || animateSize; }
    bool isManual() const { return activationType == ActivationType::Manual; }
    bool isOn() const { return _isOn; }

    void Toggle();
    // The argument is kept for the designer's bindings; it changes nothing.
    void ToggleOn(bool autoEnable = false);
    void ToggleOff(bool autoDisable = false);

    void Awake() override;
    void OnEnable() override;

private:
    void HideAtOnce();
    void ShowAtOnce();
    void PlayIn();
    void KillTweens();

    std::vector<Ref<Graphic>> _graphics;
    std::vector<Color> _graphicsColors;
    std::vector<Tween> tweens_;
    bool _isOn = false;
};

}  // namespace lw
