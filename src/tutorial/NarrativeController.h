#pragma once
// A tutorial level's narrator script: lines said one after another in the speech panel, each closed by the
// player, with the game paused or resumed around them. The script moves on when play begins, after
// fights, after a building card is picked or at the first new loop (`narratorActivation`); a break point,
// or a line without text, makes it wait for the next of those.
//
// A trigger that comes while a line is on screen is kept (one at most) and runs the next line once the
// current chain waits again, so no line shows twice and no trigger is lost.

#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "tutorial/NarrativePart.h"
#include "tutorial/NarratorActivationType.h"

namespace lw {

class NarratorController;

class NarrativeController : public Component {
public:
    int narratorActivation = NarratorActivationType::OnStart;
    bool narratorDelay = false;  // the first line waits half a second after its trigger
    std::vector<NarrativePart> narativeParts;
    NarratorController* narrator = nullptr;  // found among all loaded objects when not set
    int _index = 0;

    void Start() override;
    void OnDestroy() override;

    // Shows the line at _index (what every trigger does).
    void ShowNarrativePart();
    bool speaking() const { return speaking_; }
    bool finished() const { return _index >= static_cast<int>(narativeParts.size()); }

private:
    Routine ShowPart();
    void Continue();
    void Wait();
    bool speaking_ = false;
    bool pending_ = false;
};

}  // namespace lw
