/*
 * Puts the finger graphic on a canvas point; the overloads that take a Transform work that point
 * out first and hand it to the canvas-point one. They share one routine handle, `follow_`: a new
 * placement, hiding and destruction stop it, so an old follow cannot pull the finger off its new
 * spot.
 */
#include "tutorial/FingerFTUEController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "tutorial/PointerPlacement.h"
#include "util/InvokeExtensions.h"

namespace lw {

void FingerFTUEController::OnDestroy() {
    StopFollowing();
}

void FingerFTUEController::StopFollowing() {
    if (follow_) Engine::Get().routines().Stop(follow_);
    follow_ = {};
}

void FingerFTUEController::ShowFinger(Vector2 canvasPoint) {
    StopFollowing();
    if (!fingerGfx) return;
    fingerGfx->SetActive(true);
    if (RectTransform* rt = fingerGfx->rectTransform()) PointerPlacement::PlaceAt(*rt, canvasPoint);
}

void FingerFTUEController::ShowFingerWorld(Transform* pos) {
    if (pos) ShowFinger(PointerPlacement::CanvasPointOf(pos->gameObject()));
}

void FingerFTUEController::ShowFinger(Transform* pos) {
    if (!pos) return;
    // Must come before `follow_` is assigned, because this call stops whatever `follow_` holds.
    ShowFinger(PointerPlacement::CanvasPointOf(pos->gameObject()));
    // The target may be destroyed within the second; the step then finds null and leaves the
    // finger where it was.
    Ref<GameObject> target = &pos->gameObject();
    follow_ = InvokeExtensions::InvokeRepeating(this, 1.0f, [this, target] {
        GameObject* t = target.get();
        RectTransform* rt = fingerGfx ? fingerGfx->rectTransform() : nullptr;
        if (t && rt) PointerPlacement::PlaceAt(*rt, PointerPlacement::CanvasPointOf(*t));
    });
}

void FingerFTUEController::HideFinger() {
    StopFollowing();
    if (fingerGfx) fingerGfx->SetActive(false);
}

bool FingerFTUEController::shown() const {
    return fingerGfx && fingerGfx->activeInHierarchy();
}

Vector2 FingerFTUEController::tip() const {
    const RectTransform* rt = fingerGfx ? fingerGfx->rectTransform() : nullptr;
    return rt ? PointerPlacement::PivotPoint(*rt) : Vector2{};
}

}  // namespace lw
