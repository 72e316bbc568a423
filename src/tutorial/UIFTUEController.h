#pragma once
// The base of the menu tutorials: a walk through a list of steps, each pointing the finger at one button,
// lifting it above the mask and waiting for the player to press it; `delay` seconds after a press the next
// step shows, and after the last one the tutorial is done (OnDone, where the subclass stores its flag).
// Showing it again starts at the first step.
//
// Only the lifted button of the current step answers through the mask, so the player is never stuck: the
// step's button always works, and a press anywhere else changes nothing.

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
    bool reportParts = true;  // report each step shown (TutorialEvents.onPart); the menu tutorials don't

    void OnDestroy() override;

    // The step showing now, or -1.
    int currentPart() const { return current_; }
    bool running() const { return current_ >= 0; }
    // The button of step `id` (null when the list holds none there).
    Button* TargetOf(int id) const;

protected:
    virtual void Show();
    virtual void OnDone();
    void ShowPart(int id);
    void HighlightButton(Button& target);

private:
    void Release();
    int current_ = -1;
    Ref<Button> waiting_;
};

}  // namespace lw
