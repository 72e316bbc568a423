#pragma once
// The experience of a run on the level's end screen. The run's experience is divided by the player level
// and added to the filled part of the level (Game.PlayerXp, 0 to below 1); each time it fills, the level
// goes up by one and the rest carries over (the carried part is not divided again).
//
// The result is in the save document at once, level-ups and all; the bar then plays it as one fill per
// level reached, so leaving the end screen in the middle of the animation loses nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace lw {

class GameObject;
class RectTransform;
class Slider;
class Text;
struct PlayerLevelSettings;

class PlayerLevelReward : public Component {
public:
    PlayerLevelSettings* settings = nullptr;
    int totalLoopCount = 10;
    GameObject* levleUI = nullptr;  // the end screen's level display
    Text* levelText = nullptr;
    Slider* levelSlider = nullptr;
    RectTransform* levelNumGb = nullptr;  // the badge that pulses on a level-up

    // One fill of the bar: from `from` to `to` (1 at most) at `level`.
    struct Fill {
        int level = 1;
        float from = 0;
        float to = 0;
    };
    struct Result {
        int level = 1;
        float xp = 0;
        std::vector<Fill> fills;
    };

    // Grants and shows the run's experience (once per end screen).
    void Show(int loop);
    // Adds `xp` of a level to the save document and plays it on the bar.
    void SetupLevelSlider(float xp);

    // What a run that reached `loop` is worth, before the division by the level.
    static float RunExperience(int loop, int totalLoopCount, Vector2 xpPerRun);
    // Adding `gain` (levels) to `level` with `xp` filled.
    static Result Apply(int level, float xp, float gain);

    bool shown() const { return shown_; }

    void Start() override;
    void OnDestroy() override;

private:
    Routine PlayFills(std::vector<Fill> fills);
    int _loop = 0;
    bool shown_ = false;
};

}  // namespace lw
