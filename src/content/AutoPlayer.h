#pragma once
// The built-in player: plays levels unattended for the simulator, the benchmarks and the driver's
// autoplay. While it is on it presses play in the menu, begins every level that waits for the player (a tap
// on the level's touch area, or the play button), and answers every choice the player loop puts to the
// player.
//
// It answers a choice by taking the loop's choice providers over: each one is wrapped so that, while the
// built-in player is on, the choice is settled at once without being shown (the providers have no
// options to pick from yet; when they do, the pick belongs here). Switched off, the wrapped providers
// show their choices as before.

#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/signal/Signal.h"

namespace lw {

class Engine;
class IPlayerChoice;
class LevelController;
class MenuController;
class PlayerLoopController;

class AutoPlayer {
public:
    explicit AutoPlayer(Engine& engine);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void SetOn(bool on) { on_ = on; }
    bool on() const { return on_; }

    int levelsBegun() const { return levelsBegun_; }
    int choicesAnswered() const { return choicesAnswered_; }

private:
    class Answer;
    void Frame();
    void BeginLevel();
    void PlayFromMenu();
    void TakeOverChoices();

    Engine& engine_;
    ListenerToken hook_;
    bool on_ = false;
    // The level the player has tapped, the frame of that tap, and a release still to send.
    Ref<LevelController> begun_;
    uint64_t tapFrame_ = 0;
    bool releasePending_ = false;
    Vector2 tapAt_;
    Ref<PlayerLoopController> loop_;
    Ref<MenuController> menu_;
    uint64_t menuSince_ = 0;
    std::unique_ptr<Answer> item_;
    std::unique_ptr<Answer> build_;
    int levelsBegun_ = 0;
    int choicesAnswered_ = 0;
};

}  // namespace lw
