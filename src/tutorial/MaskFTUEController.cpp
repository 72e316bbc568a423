/*
 * Switches between the veil with its hole and the plain backdrop. Show and ShowUI both turn their
 * target into a canvas point and pass it to OpenAt, which swaps the backdrop for the veil.
 * ShowBgOnly leaves the veil as it is, so Hide turns both off.
 */
#include "tutorial/MaskFTUEController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"
#include "tutorial/PointerPlacement.h"

namespace lw {

void MaskFTUEController::Start() {
    GameC::onMenuUnload.Add([this] { Hide(); }, this);
}

void MaskFTUEController::OnDestroy() {
    GameC::onMenuUnload.RemoveByKey(this);
}

void MaskFTUEController::ShowBgOnly() {
    if (bg) bg->gameObject().SetActive(true);
}

void MaskFTUEController::OpenAt(Vector2 canvasPoint) {
    if (!mask) return;
    mask->gameObject().SetActive(true);
    if (bg) bg->gameObject().SetActive(false);
    PointerPlacement::PlaceAt(*mask, canvasPoint);
    // A tween left from an earlier opening would keep changing the scale set next.
    Tweens::KillTweensOf(mask);
    // With `scale` 1 the veil starts at 1.2 and shrinks to 1 over `maskAnimDuration`.
    mask->SetLocalScale(Vector3::One() * (scale * 1.2f));
    Tweens::Scale(*mask, scale, maskAnimDuration);
}

void MaskFTUEController::Show(Transform* pos) {
    if (pos) OpenAt(PointerPlacement::CanvasPointOf(pos->gameObject()));
}

void MaskFTUEController::ShowUI(Transform* pos) {
    if (pos) OpenAt(PointerPlacement::CanvasPointOf(pos->gameObject()));
}

void MaskFTUEController::Hide() {
    if (mask) mask->gameObject().SetActive(false);
    if (bg) bg->gameObject().SetActive(false);
}

// Leaves the backdrop as it is, unlike Hide.
void MaskFTUEController::HideMask() {
    if (mask) mask->gameObject().SetActive(false);
}

bool MaskFTUEController::maskShown() const {
    return mask && mask->gameObject().activeSelf();
}

bool MaskFTUEController::bgShown() const {
    return bg && bg->gameObject().activeSelf();
}

}  // namespace lw
