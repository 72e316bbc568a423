#pragma once
// The base of the menu tutorials: a walk through a list of steps, each pointing the finger at one button,
// lifting it above the mask and waiting for the player to press it; `delay` seconds after a press the next
// step shows, and after the last one the tutorial is done (OnDone, where the subclass stores its flag).
// Showing it again starts at the first step.
//
// Only the lifted button of the current step answers through the mask, so the player is never stuck: the
// step's button always works, and a press anywhere else changes nothing. A step whose button cannot be
// found stops the walk (onCancel) instead of leaving the mask up with nothing to press; nothing is stored
// then, so the tutorial is still pending at the next menu load.
//
// One menu walk at a time: while one runs (from Show to its end, delays included), the others wait for a
// later menu load.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/signal/Signal.h"
#include "tutorial/UIPartFTUE.h"

namespace lw {

class Button;
class FingerFTUEController;
class GameObject;

class UIFTUEController : public Component {
public:
    int playerLvlToActivate = 1;
    float delay = 0.3f;
    FingerFTUEController* finger = nullptr;  // may be empty: the steps work without pointing
    GameObject* targetGfx = nullptr;         // shown when the tutorial starts (the mask, a dim)
    std::vector<UIPartFTUE> parts;
    WiredEvent<> onStart;
    WiredEvent<> onDone;
    WiredEvent<> onCancel;  // the walk stopped at a step it could not show
    // Whether what the walk needs is in the menu (the cards it points at); unset: always. A tutorial that
    // is not ready is not shown, changes nothing and stays pending.
    std::function<bool()> ready;
    bool reportParts = true;  // report each step shown (TutorialEvents.onPart); the menu tutorials don't

    void OnDestroy() override;

    // The step showing now, or -1 (before, after, and in the delay between two steps).
    int currentPart() const { return current_; }
    // From Show until the walk ends, the delays between steps included.
    bool running() const { return running_; }
    // Whether any menu walk of the current engine is running, and the one that runs (null: none).
    static bool AnyRunning();
    static UIFTUEController* Running();
    // The button of step `id` (null when the list holds none there).
    Button* TargetOf(int id) const;
    // The button the current step waits for (null between steps).
    Button* waitingFor() const;

protected:
    virtual void Show();
    virtual void OnDone();
    void ShowPart(int id);
    void HighlightButton(Button& target);
    // Nothing else runs and `ready` (when set) answers yes: what a subclass's check asks before it
    // changes anything.
    bool ReadyToShow() const;

private:
    void Release();
    void SetRunning(bool on);
    void Cancel();
    int current_ = -1;
    bool running_ = false;
    Ref<Button> waiting_;
};

}  // namespace lw
