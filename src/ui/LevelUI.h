#pragma once
// The running level's heads-up group and the way to its sub-screens: the building offer, the item
// choice, the hero panel and avatar, and the "perfect" flourish.

#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"

namespace lw {

class BuildSelectorControllerUI;
class ItemSelectorControllerUI;
class PlayerAvatarController;
class PlayerStatsUI;
class TextAnimator;

class LevelUI : public MonoSingleton<LevelUI> {
public:
    TextAnimator* perfectText = nullptr;
    std::vector<std::string> perfectTexts;
    BuildSelectorControllerUI* buildSelectorUI = nullptr;
    ItemSelectorControllerUI* itemSelectorUI = nullptr;
    PlayerStatsUI* playerStatsUI = nullptr;
    PlayerAvatarController* playerAvatar = nullptr;

    void ShowPerfecrt();
    void ResetPerfect();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
