/*
 * Keeps the "perfect" flourish blank between uses: a level's load, end and unload each stop its
 * animation and set its label to size 0, and showing it picks one of perfectTexts at random before
 * animating. The subscriptions use this as their key, which OnDestroy needs to take them off.
 */
#include "ui/LevelUI.h"

#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "ui/TextAnimator.h"
#include "util/Random.h"

namespace lw {

void LevelUI::Start() {
    GameC::onLevelLoad.Add([this](int) { ResetPerfect(); }, this);
    GameC::onLevelEnd.Add([this](bool) { ResetPerfect(); }, this);
    GameC::onLevelUnload.Add([this] { ResetPerfect(); }, this);
}

void LevelUI::OnDestroy() {
    GameC::onLevelLoad.RemoveByKey(this);
    GameC::onLevelEnd.RemoveByKey(this);
    GameC::onLevelUnload.RemoveByKey(this);
}

void LevelUI::ResetPerfect() {
    if (!perfectText) return;
    perfectText->StopAnimation();
    if (Text* label = perfectText->textToAnimate.get()) label->fontSize = 0;
}

void LevelUI::ShowPerfecrt() {
    if (!perfectText) return;
    if (Text* label = perfectText->textToAnimate.get(); label && !perfectTexts.empty())
        label->SetText(
            perfectTexts[static_cast<size_t>(Random::Range(0, static_cast<int>(perfectTexts.size())))]);
    perfectText->Animate();
}

}  // namespace lw
