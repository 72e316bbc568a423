#pragma once
// Covers the view while scenes change: it covers at once when a level or the menu is unloaded and fades
// away once the next one has loaded. While covered it takes every press; as soon as it starts to fade,
// presses go to what shows through it.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace lw {

class Image;

class LoadingScreenController : public Component {
public:
    bool animateBgColor = true;   // the loading screen is used at all
    bool fadeOnGameStart = true;  // the game starts covered
    Image* bgImage = nullptr;
    float fadeInTime = 0.4f;
    Ease easeIn = Ease::OutQuad;
    bool useFogColor = false;  // take the colours from the world's backdrop colour
    Color fadeInColor{1, 1, 1, 0};
    Color fadeOutColor{1, 1, 1, 1};

    void Start() override;
    void OnDestroy() override;

    void Cover();
    void Uncover();
    bool covered() const;

private:
    Tween fade_;
};

}  // namespace lw
