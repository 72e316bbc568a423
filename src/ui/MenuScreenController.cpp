/*
 * Places the menu's screens in a row around the chosen one, either by tweens or at once. Both ways
 * first kill the running tweens, which would otherwise go on writing x over the new places.
 */
#include "ui/MenuScreenController.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "game/GameC.h"

namespace lw {

void MenuScreenController::Start() {
    if (!screens.empty())
        if (RectTransform* first = screens.front().get()) _screenWidth = first->size().x;
    GameC::onMenuLoad.Add([this] { SetScreenImmediate(_defaultScreenId); }, this);
}

void MenuScreenController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

void MenuScreenController::KillTweens() {
    for (Tween& t : tweens_) t.Kill();
    tweens_.clear();
}

void MenuScreenController::SetScreen(int id) {
    KillTweens();
    // With a width of 1000 and id 2, screen 0 goes to -2000, screen 2 to 0 and screen 3 to 1000.
    // Casting before subtracting matters: i is unsigned, so 0 - 2 would wrap round to a huge
    // number.
    for (size_t i = 0; i < screens.size(); ++i)
        if (RectTransform* s = screens[i].get())
            tweens_.push_back(Tweens::LocalMoveX(
                *s, _screenWidth * (static_cast<float>(i) - static_cast<float>(id)), screenChangeTime));
}

void MenuScreenController::SetScreenImmediate(int id) {
    KillTweens();
    for (size_t i = 0; i < screens.size(); ++i)
        if (RectTransform* s = screens[i].get()) {
            Vector3 p = s->localPosition();
            p.x = _screenWidth * (static_cast<float>(i) - static_cast<float>(id));
            s->SetLocalPosition(p);
        }
}

void MenuScreenController::SetScreenDebug(int id) {
    KillTweens();
    for (size_t i = 0; i < screens.size(); ++i)
        if (RectTransform* s = screens[i].get()) {
            Vector3 p = s->localPosition();
            p.x = (static_cast<float>(i) - static_cast<float>(id)) * s->size().x;
            s->SetLocalPosition(p);
        }
}

}  // namespace lw
