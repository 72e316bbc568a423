#pragma once
// Shows an end screen's continue button a moment after the screen opens, once its entrance has played.
// Real time: the level's clock may have stopped at its end. (The chest of a won level will take this
// role over when it comes: its reward animation ends by showing the button.)

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace lw {

class EndUI;

class ContinueAfterEntrance : public Component {
public:
    EndUI* screen = nullptr;  // on the same object
    float delay = 0.8f;       // seconds

    void OnEnable() override;

private:
    Routine Reveal();
};

}  // namespace lw
