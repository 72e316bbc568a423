/*
 * Places the cards at multiples of one step, counted from the selected index, and reports each
 * placement to the save data and to onWorldChange. Swipes, the cards' buttons and menu loads
 * change _id first and then call SetLocation, which derives the positions from it. The step is
 * measured once, a second after Start; until then _posX is 0 and every card would land on the same
 * spot.
 */
#include "meta/LocationScrolling.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "game/GameC.h"
#include "meta/LocationUI.h"
#include "save/SLS.h"
#include "util/InvokeExtensions.h"

namespace lw {

int LocationScrolling::AfterSwipe(int id, SwipeDirection direction, bool coreTutorial, bool onMapScreen) {
    if (coreTutorial || !onMapScreen) return id;
    if (direction != SwipeDirection::Right && direction != SwipeDirection::Left) return id;
    return id == 0 ? 1 : 0;
}

void LocationScrolling::Start() {
    _currentScreen = initialScreen >= 0 ? initialScreen : screenId;
    GameC::onMenuLoad.Add([this] { OnMenuLoad(); }, this);
    if (!input) input = InputController::registered();
    if (input) input->OnSwipe.Add([this](SwipeDirection d) { OnSwipe(d); }, this);
    InvokeExtensions::Invoke(this, 1, [this] {
        if (!locs.empty() && locs[0] && locs[0]->rect) _posX = locs[0]->rect->sizeDelta().x + offset;
        _id = 0;
        SetLocation(0);
    });
}

void LocationScrolling::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
    if (InputController* in = input) in->OnSwipe.RemoveByKey(this);
}

void LocationScrolling::SetLocation(float duration) {
    for (size_t i = 0; i < locs.size(); ++i) {
        LocationUI* card = locs[i];
        if (!card || !card->rect) continue;
        // The selected card sits at 0 and the others whole steps away: with a width of 300 and an
        // offset of 40, selecting 1 puts card 0 at -340 and card 1 at 0.
        const float x = _posX * (static_cast<float>(i) - static_cast<float>(_id));
        // An earlier slide still running would otherwise go on pulling the card to its old target.
        Tweens::KillTweensOf(card->rect);
        if (duration <= 0) {
            Vector2 p = card->rect->anchoredPosition();
            card->rect->SetAnchoredPosition({x, p.y});
        } else {
            Tweens::AnchorPosX(*card->rect, x, duration).SetTarget(card->rect).SetEase(Ease::OutQuad);
        }
    }
    if (SaveLoadData* data = SLS::TryData()) data->Game.Level.SetValue(_id);
    onWorldChange.Invoke(_id);
}

void LocationScrolling::Select(int id, float duration) {
    if (id < 0 || id >= static_cast<int>(locs.size()) || id == _id) return;
    _id = id;
    SetLocation(duration);
}

void LocationScrolling::OnMenuLoad() {
    if (_id == 0) return;
    _id = 0;
    SetLocation(0);
}

void LocationScrolling::OnSwipe(SwipeDirection direction) {
    SaveLoadData* data = SLS::TryData();
    const bool core = data && data->FTUE.CoreFTUE.Value();
    const int next = AfterSwipe(_id, direction, core, _currentScreen == screenId);
    if (next == _id) return;
    _id = next;
    SetLocation(locChangeTime);
}

}  // namespace lw
