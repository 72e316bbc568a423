#pragma once
// The chest of the level's end screen. At the level's end it is set up for the loops reached (its look
// from the row of chest pictures: the further the run, the finer the chest); when the end screen comes up
// it fades in and shakes idly until tapped; a tap opens it with a flash, raises onChestOpen with the loop
// count (the rewards), slides the reward panel in, and a moment later lets the player continue. It opens
// once. The end screen's buttons wait for the opening.

#include <vector>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"

namespace lw {

class Button;
class ChestAnimation;
class ChestRewardController;
class GameObject;
class Image;
class PlayerLevelReward;
class RectTransform;
struct LevelChestSettings;

class ChestUI : public Component {
public:
    LevelChestSettings* settings = nullptr;
    int totalLoopCount = 10;
    ChestAnimation* chestAnim = nullptr;
    GameObject* rewardUI = nullptr;  // the whole chest view
    GameObject* chestUI = nullptr;   // the chest part of it
    std::vector<Button*> continueButtons;
    RectTransform* rewardBg = nullptr;  // slides in on opening
    Image* chestImg = nullptr;
    Button* openChestButton = nullptr;
    Image* chestVfx = nullptr;
    GameObject* tapHint = nullptr;  // "tap to open": shown with the closed chest
    ChestRewardController* reward = nullptr;
    PlayerLevelReward* playerLevel = nullptr;  // shows the run's experience with the chest
    WiredEvent<int> onChestOpen;

    void Setup(int loopCount);
    void ShowChest();
    void HideChest();
    void OpenChest();

    int chestIndex() const { return chestIndex_; }
    bool opened() const { return opened_; }
    bool isSetUp() const { return setUp_; }

    // The chest look for `loop`: loop / (total - 1) of the row, rounded to the nearest (halves to even).
    static int ChestIndex(int loop, int totalLoopCount, int chestCount);

    void Start() override;
    void OnDestroy() override;

private:
    void FadeIn();
    void SetContinue(bool on);
    int _loop = 0;
    int chestIndex_ = 0;
    bool setUp_ = false;
    bool opened_ = false;
    float rewardBgY_ = 0;
};

}  // namespace lw
