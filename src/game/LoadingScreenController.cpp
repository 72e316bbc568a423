#include "game/LoadingScreenController.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"

namespace lw {

void LoadingScreenController::Start() {
    if (!animateBgColor) return;
    if (useFogColor) {
        // The world has no fog of its own; the backdrop colour behind it plays that part.
        fadeOutColor = RenderSystem::list().background;
        fadeInColor = {fadeOutColor.r, fadeOutColor.g, fadeOutColor.b, 0};
    }
    GameC::onLevelLoad.Add([this](int) { Uncover(); }, this);
    GameC::onMenuLoad.Add([this] { Uncover(); }, this);
    GameC::onLevelUnload.Add([this] { Cover(); }, this);
    GameC::onMenuUnload.Add([this] { Cover(); }, this);
    if (fadeOnGameStart) {
        Cover();
    } else if (bgImage) {
        bgImage->color = fadeInColor;
        bgImage->raycastTarget = false;
    }
}

void LoadingScreenController::OnDestroy() {
    GameC::onLevelLoad.RemoveByKey(this);
    GameC::onMenuLoad.RemoveByKey(this);
    GameC::onLevelUnload.RemoveByKey(this);
    GameC::onMenuUnload.RemoveByKey(this);
}

void LoadingScreenController::Cover() {
    if (!bgImage) return;
    fade_.Kill();
    bgImage->color = fadeOutColor;
    bgImage->raycastTarget = true;  // nothing behind the cover takes presses
}

void LoadingScreenController::Uncover() {
    if (!bgImage) return;
    fade_.Kill();
    Image* image = bgImage;
    // What lies under the cover is there and shows through as it fades: presses reach it from the start.
    image->raycastTarget = false;
    fade_ = Tweens::ToColor([image] { return image->color; }, [image](Color c) { image->color = c; },
                            fadeInColor, fadeInTime)
                .SetEase(easeIn)
                .SetTarget(image);
}

bool LoadingScreenController::covered() const {
    return bgImage && bgImage->color.a > 0.5f;
}

}  // namespace lw
