#pragma once
// The shop's free chest, in the place the shop screen keeps for it:
//
//   FreeChest           MenuChestController, MenuChestRewardController, ChestAnimation
//     Caption           "Free chest"
//     Chest             the chest's button and picture (tappable once ready)
//     Timer             the time left, or "GET FREE!"
//     RewardBox         slides up when the chest opens: Title, Powers, CollectButton
//
// Ready, it shows a mark on the shop tab (`tabButton`, none: no mark).

namespace lw {

class Button;
class MenuChestController;
class Transform;

namespace ShopChestBuilder {

MenuChestController* Build(Transform* place, Button* tabButton);

}  // namespace ShopChestBuilder
}  // namespace lw
