/*
 * Each step is a round trip through callbacks. Show claims the engine's single walk slot and calls
 * ShowPart, which stores the step's button in waiting_ and listens to every button's click; the
 * matching click either ends the walk through OnDone or schedules ShowPart with the next id.
 * SetRunning changes running_ and the slot together, while current_ and waiting_ describe only the
 * step that is waiting for its press. A step that cannot be shown leaves through Cancel, which
 * clears the same state as OnDone but raises onCancel.
 */
#include "tutorial/UIFTUEController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PerEngine.h"
#include "engine/ui/Button.h"
#include "tutorial/ButtonHighlight.h"
#include "tutorial/FingerFTUEController.h"
#include "tutorial/TutorialEvents.h"
#include "util/InvokeExtensions.h"

namespace lw {

namespace {

// The menu walk of an engine that is running (one at a time).
struct RunningWalks {
    Ref<UIFTUEController> walk;
};

}  // namespace

UIFTUEController* UIFTUEController::Running() {
    const RunningWalks* walks = PerEngine<RunningWalks>::TryGet();
    return walks ? walks->walk.get() : nullptr;
}

bool UIFTUEController::AnyRunning() {
    return Running() != nullptr;
}

void UIFTUEController::SetRunning(bool on) {
    if (running_ == on) return;
    running_ = on;
    Ref<UIFTUEController>& walk = PerEngine<RunningWalks>::Get().walk;
    // Only the walk that holds the slot may empty it, so one that ends cannot erase another that
    // has taken its place.
    if (on)
        walk = this;
    else if (walk.get() == this)
        walk.Reset();
}

bool UIFTUEController::ReadyToShow() const {
    if (running_ || AnyRunning()) return false;
    return !ready || ready();
}

void UIFTUEController::OnDestroy() {
    Release();
    // The slot belongs to the engine, so it is left alone when the engine is already gone.
    if (running_ && Engine::TryGet()) SetRunning(false);
}

void UIFTUEController::Release() {
    Button::onAnyClick.RemoveByKey(this);
    if (Button* b = waiting_.get()) ButtonHighlight::Lower(*b);
    waiting_.Reset();
}

Button* UIFTUEController::waitingFor() const {
    return waiting_.get();
}

Button* UIFTUEController::TargetOf(int id) const {
    if (id < 0 || id >= static_cast<int>(parts.size())) return nullptr;
    const UIPartFTUE& part = parts[static_cast<size_t>(id)];
    // A set `find` decides alone: when it returns null there is no fallback to the activator or
    // the child.
    if (part.find) return part.find();
    if (!part.useChild) return part.activator.get();
    Transform* position = part.position.get();
    if (!position) return nullptr;
    const auto& children = position->children();
    if (part.childId < 0 || part.childId >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(part.childId)]->gameObject().GetComponentInChildren<Button>(true);
}

void UIFTUEController::Show() {
    // Drops the click listener and raised button of an earlier showing, so a restart never listens
    // twice.
    Release();
    SetRunning(true);
    onStart.Invoke();
    if (targetGfx) targetGfx->SetActive(true);
    ShowPart(0);
}

void UIFTUEController::OnDone() {
    current_ = -1;
    // The slot is freed before onDone is raised, so a listener that asks AnyRunning no longer
    // finds this walk.
    SetRunning(false);
    if (finger) finger->HideFinger();
    if (targetGfx) targetGfx->SetActive(false);
    onDone.Invoke();
}

void UIFTUEController::Cancel() {
    Release();
    current_ = -1;
    SetRunning(false);
    if (finger) finger->HideFinger();
    if (targetGfx) targetGfx->SetActive(false);
    onCancel.Invoke();
}

void UIFTUEController::ShowPart(int id) {
    // An empty list ends here as well: Show calls ShowPart(0), and 0 >= 0 cancels.
    if (id < 0 || id >= static_cast<int>(parts.size())) {
        Log::Error("menu tutorial step " + std::to_string(id) + " is outside its " +
                   std::to_string(parts.size()) + " steps");
        Cancel();
        return;
    }
    Button* target = TargetOf(id);
    if (!target || !target->gameObject().activeInHierarchy() || !target->IsInteractable()) {
        // Nothing to press: a mask over everything would leave the player no way on.
        Log::Error("menu tutorial step " + std::to_string(id) +
                   " has no button to press; the tutorial stops");
        Cancel();
        return;
    }
    current_ = id;
    if (reportParts) TutorialEvents::onPart.Invoke(id);
    if (finger) finger->ShowFinger(&target->transform());
    waiting_ = target;
    // Heard through every button's click, which comes before the button's own listeners: a screen that
    // sets the card's tap action anew on that press (the fuse slots do) cannot take the step's ear away.
    Button::onAnyClick.Add(
        [this, id](Button* pressed) {
            if (pressed != waiting_.get()) return;
            Release();
            // With three parts, a press at id 1 gives 2 != 3 and schedules ShowPart(2); a press at
            // id 2 gives 3 == 3 and finishes.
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
    // Runs last because an action may call UIFTUEGuide::Explain, which reads currentPart() and
    // needs it to be this id already.
    parts[static_cast<size_t>(id)].action.Invoke();
}

void UIFTUEController::HighlightButton(Button& target) {
    ButtonHighlight::Raise(target);
}

}  // namespace lw
