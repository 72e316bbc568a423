#pragma once
// Moves a character from where it stands to a target transform: a straight walk at the settings' speed,
// then a quick turn to the target's rotation. onMoved fires on arrival, without waiting for the turn, so
// whoever walks the character on can start the next step at once. Pausing holds the current step where
// it is; a step started while paused waits for Resume.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/signal/Signal.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/IPauseable.h"

namespace lw {

struct MovementSettings;

class MovementController : public Component, public IPauseable {
public:
    // The arrival event keeps apart what the character's template wired (Wire) from what code added
    // (Add), so that Stop() drops the code's listeners and a pooled character keeps its template's.
    class MovedEvent : public WiredEvent<> {
    public:
        void Wire(std::function<void()> fn) {
            wired_.push_back(fn);
            Add(std::move(fn));
        }
        void RemoveCodeListeners() {
            RemoveAll();
            for (auto& fn : wired_) Add(fn);
        }

    private:
        std::vector<std::function<void()>> wired_;
    };

    MovementSettings* settings = nullptr;
    WiredEvent<> onMoveStart;
    // Raised when a step has arrived.
    MovedEvent onMoved;
    Sequence seq;  // the latest step

    // Walks to `target`. A step still under way is not stopped: callers chain steps from onMoved.
    void Move(Transform* target);
    // Puts the character on `target` at once, position and rotation.
    void MoveImmediate(Transform* target);
    // Stops every tween of the character now and walks to `target` `frames` frames later, at the
    // settings' step-in speed (the step into a fight's place).
    void MoveDelay(Transform* target, int frames);
    // Ends the current step where the character stands, with no arrival, and drops the code's listeners
    // of onMoved.
    void Stop();

    bool IsPaused() const override { return _isPaused; }
    void SetPaused(bool paused) override;
    void Pause() override;
    void Resume() override;

    void OnDestroy() override;
    // A character the pool takes back stops where it is and forgets the code's listeners.
    void OnDespawned() override;

private:
    void MoveAt(Transform* target, float speed);

    bool _isPaused = false;
    Tween _rotation;
};

}  // namespace lw
