#pragma once
// Slides the menu's full-width screens sideways: screen i sits at (i - id) screen widths from the middle,
// so the chosen one fills the view and its neighbours wait beside it. Every menu load puts the screens
// back on the default screen (the map) at once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace lw {

class RectTransform;

class MenuScreenController : public Component {
public:
    std::vector<Ref<RectTransform>> screens;  // in tab order
    float screenChangeTime = 0.4f;
    float _screenWidth = 0;    // the first screen's width, taken when it first runs
    int _defaultScreenId = 2;  // the map

    // Slides every screen to its place for screen `id` over screenChangeTime.
    void SetScreen(int id);
    void SetScreenImmediate(int id);
    // Places each screen by its own width, at once.
    void SetScreenDebug(int id);

    void Start() override;
    void OnDestroy() override;

private:
    void KillTweens();
    std::vector<Tween> tweens_;
};

}  // namespace lw
