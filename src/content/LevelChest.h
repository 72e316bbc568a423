#pragma once
// The chest of a level's end screen, drawn over the middle of the win or lose panel:
//
//   Chest               ChestUI, ChestRewardController, PlayerLevelReward, ChestAnimation
//     View              what shows (off until the level's end)
//       Level           the player level: Badge/Text and the Bar that fills (PlayerLevelReward's display)
//       ChestPart       Flash, OpenChest (the chest's button and picture), Hint
//       RewardSlot/Rewards  slides in when the chest opens: Coins, Crystals, Energy (ChestRewardItemUI),
//                       Powers
//
// The end screens' continue buttons wait for the chest.

#include <vector>

namespace lw {

class Button;
class ChestUI;
class Transform;

namespace LevelChestBuilder {

inline constexpr const char* kOpenChestButtonName = "OpenChest";

// Builds the chest under `parent` (the level screens' canvas); `continueButtons` become tappable once it
// has opened. `totalLoopCount` is the level's length in loops.
ChestUI* Build(Transform* parent, std::vector<Button*> continueButtons, int totalLoopCount);

}  // namespace LevelChestBuilder
}  // namespace lw
