#pragma once
// A choice the input sequence puts to the player at the start of a loop: the item choice (the level
// inventory) and the building offer (the building system) implement it, and the level scene hands them
// to the player loop (PlayerLoopController::itemChoice, ::buildChoice). The sequence asks HasChoice(),
// then ShowChoice(done), and waits until `done` was called; a loop without a provider of a kind simply
// has no such choice.

#include <functional>

namespace lw {

class IPlayerChoice {
public:
    virtual ~IPlayerChoice() = default;
    // Whether there is anything to choose now (no collected items: no item choice).
    virtual bool HasChoice() const = 0;
    // Shows the choice; calls `done` once, after the player has chosen.
    virtual void ShowChoice(std::function<void()> done) = 0;
};

}  // namespace lw
