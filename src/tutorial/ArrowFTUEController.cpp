/*
 * Points a finger at a spot by activating one shared object and placing it on the canvas; a world
 * position is first converted to a canvas point, and only that route also subscribes to the
 * level's end.
 */
#include "tutorial/ArrowFTUEController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/GameC.h"
#include "tutorial/PointerPlacement.h"

namespace lw {

void ArrowFTUEController::OnDestroy() {
    GameC::onLevelEnd.RemoveByKey(this);
}

void ArrowFTUEController::HideAtLevelEnd() {
    // The flag is never cleared, so repeated showing adds a single listener, which stays until
    // OnDestroy removes it by key.
    if (listening_) return;
    listening_ = true;
    GameC::onLevelEnd.Add([this](bool) { HideFinger(); }, this);
}

void ArrowFTUEController::ShowFinger(Vector3 position) {
    const Vector2 p = PointerPlacement::CanvasPointOfWorld(position);
    ShowFinger(p.x, p.y);
    HideAtLevelEnd();
}

void ArrowFTUEController::ShowFinger(float x, float y) {
    if (!fingerRect) return;
    fingerRect->gameObject().SetActive(true);
    PointerPlacement::PlaceAt(*fingerRect, {x, y});
}

void ArrowFTUEController::HideFinger() {
    if (fingerRect) fingerRect->gameObject().SetActive(false);
}

bool ArrowFTUEController::shown() const {
    return fingerRect && fingerRect->gameObject().activeInHierarchy();
}

}  // namespace lw
