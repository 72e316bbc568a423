#pragma once
// One on-screen hint: a hand that swipes, holds and drags or taps, or a line that types itself. Every time
// its object is enabled it plays its animation from the beginning; disabling it stops the animation, so
// the next enable starts clean.

#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace lw {

class TutorialItem : public Component {
public:
    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }

    // Starts the hint's animation.
    virtual void Play() = 0;

protected:
    // Keeps a running sequence so that Stop can end it.
    void Keep(const Sequence& s) { running_.push_back(s); }
    // Kills every kept sequence where it stands.
    virtual void Stop();

private:
    std::vector<Sequence> running_;
};

}  // namespace lw
