#pragma once
// The shop's free chest. While it cooks it shows the time left; once the time is up it reads "GET FREE!",
// shakes, shows a mark on the shop tab and can be tapped; opening it gives its powers and starts the
// next cooking. The time left is kept in the save document with the moment it was stored
// (Game.MenuChestTime, Game.TimeForChestCalc), so the chest cooks on while the game is closed or a level
// is played. The time is the engine's wall clock.
//
// The clock may lie: a stored moment in the future (the clock went back) counts as now, so the time left
// never grows and never goes past a full cooking; far forwards simply makes the chest ready. A chest opens
// once: the first tap locks it before anything else happens.

#include <string>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "save/DateTime.h"

namespace lw {

class Button;
class ChestAnimation;
class GameData;
class GameObject;
class MenuChestRewardController;
class Text;
struct MenuChestSettings;

class MenuChestController : public Component {
public:
    MenuChestSettings* settings = nullptr;
    ChestAnimation* chestAnimation = nullptr;
    MenuChestRewardController* reward = nullptr;
    GameObject* shopTabMark = nullptr;
    Button* chest = nullptr;
    Text* timer = nullptr;
    WiredEvent<> onOpen;  // the chest opened (its sound listens here)

    void LoadTime();
    // Stores the time left and now.
    void SaveTime();
    void Open();
    void Unlock();
    void Lock();
    // A tester's shortcut: ready in 2 seconds.
    void UnlockNow();

    bool ready() const { return ready_; }
    double remaining() const { return _chestCookTimeRemain; }

    // Seconds the chest still needs at `now`, from what was stored at `savedAt`.
    static double RemainingAt(double stored, const DateTime& savedAt, const DateTime& now, double cookTime);
    // The same from the save document's values.
    static double SecondsLeft(const GameData& game, const DateTime& now, double cookTime);
    // Whole seconds as hh:mm:ss, with the days in front from one day on (1.02:03:04).
    static std::string FormatTimer(double seconds);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowTimer();
    double _chestCookTimeRemain = 0;
    bool ready_ = false;
    long long shownSecond_ = -1;
};

}  // namespace lw
