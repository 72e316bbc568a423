/*
 * Start publishes the backdrop and the renderer's first feature in static weak handles, so any
 * screen can switch the blur without an instance. Whichever of the two is unset or already gone is
 * simply skipped.
 */
#include "ui/BlurControllerUI.h"

#include "engine/render/RenderSystem.h"
#include "game/GameC.h"

namespace lw {

void BlurControllerUI::Start() {
    if (!forwardRendererData) forwardRendererData = &RenderSystem::rendererSettings();
    features = forwardRendererData->features;
    bg = fadeBg;
    blur = features.empty() ? std::shared_ptr<RenderFeature>() : features.front();
    GameC::onLevelUnload.Add([] { BlurInactive(); }, this);
    BlurInactive();
}

void BlurControllerUI::OnDestroy() {
    GameC::onLevelUnload.RemoveByKey(this);
}

void BlurControllerUI::BlurActive(bool active) {
    if (GameObject* go = bg.get()) go->SetActive(active);
    if (auto feature = blur.lock()) feature->SetActive(active);
}

}  // namespace lw
