/*
 * Polls the walks every frame instead of listening to them: LateUpdate takes the first running
 * one, and Follow lays out mask, narrator and arrow from its currentPart and waitingFor. Explain
 * stores the walk and step it was called for, and Follow shows the arrow only while both still
 * match. The shown pair serves the mask in the same way, so its opening plays once per step while
 * size and position are refreshed each frame.
 */
#include "tutorial/UIFTUEGuide.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tutorial/ArrowFTUEController.h"
#include "tutorial/MaskFTUEController.h"
#include "tutorial/NarratorController.h"
#include "tutorial/PointerPlacement.h"
#include "tutorial/UIFTUEController.h"

namespace lw {

namespace {

// Rectangles that only touch do not overlap: if a spans 0 to 10 and b starts at 10, 10 < 10 is
// false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void SetAnchoredY(RectTransform& rt, float y) {
    const Vector2 p = rt.anchoredPosition();
    if (p.y != y) rt.SetAnchoredPosition({p.x, y});
}

}  // namespace

UIFTUEController* UIFTUEGuide::current() const {
    for (const Ref<UIFTUEController>& w : walks)
        if (UIFTUEController* walk = w.get(); walk && walk->running()) return walk;
    return nullptr;
}

void UIFTUEGuide::Explain(const std::string& line, GameObject* arrowAt) {
    UIFTUEController* walk = current();
    explainedWalk_ = walk;
    explainedStep_ = walk ? walk->currentPart() : -1;
    arrowAt_ = arrowAt;
    if (!narrator) return;
    if (line.empty())
        narrator->Hide();
    else
        narrator->SetCaption(line);
}

void UIFTUEGuide::Stop() {
    guiding_ = false;
    shownWalk_.Reset();
    shownStep_ = -1;
    arrowAt_.Reset();
    if (mask) mask->Hide();
    if (narrator) narrator->Hide();
    if (arrow) arrow->HideFinger();
}

void UIFTUEGuide::LateUpdate() {
    UIFTUEController* walk = current();
    if (!walk) {
        // guiding_ lets Stop run once when a walk ends, not on every idle frame.
        if (guiding_) Stop();
        return;
    }
    guiding_ = true;
    Follow(*walk);
}

void UIFTUEGuide::Follow(UIFTUEController& walk) {
    const int step = walk.currentPart();
    Button* target = walk.waitingFor();
    RectTransform* targetRect = target ? target->gameObject().rectTransform() : nullptr;
    if (step < 0 || !targetRect) {
        // Between two steps: nothing to press, so nothing takes a press.
        if (mask) {
            mask->HideMask();
            mask->ShowBgOnly();
        }
        if (arrow) arrow->HideFinger();
        // Forgetting the step makes the mask open again for the next button, even if a restarted
        // walk returns to the same index.
        shownStep_ = -1;
        return;
    }
    const Rect r = Canvas::PixelRect(*targetRect);
    if (mask && mask->mask) {
        RectTransform& hole = *mask->mask;
        // In interface units; the opening tween of the hole's scale plays on top.
        const float pixels =
            std::max(Canvas::Geometry(hole).scale / std::max(hole.localScale().y, 1e-4f), 1e-4f);
        // Dividing by pixels turns screen pixels into the hole's units: a button 200 wide with a
        // margin of 24 and 2 pixels per unit gives (200 + 48) / 2 = 124. The hole's own scale is
        // taken out of pixels, or the size would cancel the tween; the 1e-4 floors prevent a
        // division by zero.
        hole.SetSizeDelta({(r.width + 2 * holeMargin) / pixels, (r.height + 2 * holeMargin) / pixels});
        if (shownWalk_.get() != &walk || shownStep_ != step) {
            mask->ShowUI(&target->transform());  // opens a little wide and closes in
            shownWalk_ = &walk;
            shownStep_ = step;
        }
        PointerPlacement::PlaceAt(hole, r.Center());
    }
    // Hoot's panel where it does not cover the button.
    if (narrator && narrator->posT && narrator->shown()) {
        RectTransform& panel = *narrator->posT;
        // The low place is tried first on every frame, so the panel comes back down once the
        // button has moved away.
        SetAnchoredY(panel, narratorLowY);
        if (Overlap(Canvas::PixelRect(panel), r)) SetAnchoredY(panel, narratorHighY);
    }
    if (arrow) {
        GameObject* at = arrowAt_.get();
        RectTransform* atRect = at ? at->rectTransform() : nullptr;
        if (atRect && explainedWalk_.get() == &walk && explainedStep_ == step && at->activeInHierarchy()) {
            const Rect a = Canvas::PixelRect(*atRect);
            // With a.x = 100, a width of 200 and arrowAlong = 0.15, the tip lands at x = 130.
            arrow->ShowFinger(a.x + a.width * arrowAlong, a.y);  // the tip on its top edge
        } else {
            arrow->HideFinger();
        }
    }
}

}  // namespace lw
