#include "tutorial/UIFTUEController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "tutorial/ButtonHighlight.h"
#include "tutorial/FingerFTUEController.h"
#include "tutorial/TutorialEvents.h"
#include "util/InvokeExtensions.h"

namespace lw {

void UIFTUEController::OnDestroy() {
    Release();
}

void UIFTUEController::Release() {
    if (Button* b = waiting_.get()) {
        b->onClick.RemoveByKey(this);
        ButtonHighlight::Lower(*b);
    }
    waiting_.Reset();
}

Button* UIFTUEController::TargetOf(int id) const {
    if (id < 0 || id >= static_cast<int>(parts.size())) return nullptr;
    const UIPartFTUE& part = parts[static_cast<size_t>(id)];
    if (!part.useChild) return part.activator;
    if (!part.position) return nullptr;
    const auto& children = part.position->children();
    if (part.childId < 0 || part.childId >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(part.childId)]->gameObject().GetComponentInChildren<Button>(true);
}

void UIFTUEController::Show() {
    Release();
    onStart.Invoke();
    if (targetGfx) targetGfx->SetActive(true);
    ShowPart(0);
}

void UIFTUEController::OnDone() {
    current_ = -1;
    if (finger) finger->HideFinger();
    if (targetGfx) targetGfx->SetActive(false);
    onDone.Invoke();
}

void UIFTUEController::ShowPart(int id) {
    if (id < 0 || id >= static_cast<int>(parts.size())) {
        Log::Error("menu tutorial step " + std::to_string(id) + " is outside its " +
                   std::to_string(parts.size()) + " steps");
        return;
    }
    current_ = id;
    if (reportParts) TutorialEvents::onPart.Invoke(id);
    Button* target = TargetOf(id);
    if (!target) {
        Log::Error("menu tutorial step " + std::to_string(id) + " has no button to press");
        return;
    }
    if (finger) finger->ShowFinger(&target->transform());
    waiting_ = target;
    target->onClick.AddOnce(
        [this, id] {
            Release();
            if (id + 1 == static_cast<int>(parts.size())) {
                OnDone();
            } else {
                current_ = -1;
                if (finger) finger->HideFinger();
                InvokeExtensions::Invoke(this, delay, [this, id] { ShowPart(id + 1); });
            }
        },
        this);
    HighlightButton(*target);
    parts[static_cast<size_t>(id)].action.Invoke();
}

void UIFTUEController::HighlightButton(Button& target) {
    ButtonHighlight::Raise(target);
}

}  // namespace lw
