#pragma once
// The "not enough energy" pop-up of the menu, on a canvas of its own above the menu:
//
//   EnergyOffer           canvas (order 40), EnergyOfferUI
//     Shade               the dimmed, blurred backdrop (off until shown)
//       Panel             Icon, Title, Refill, WatchButton (Label), CloseButton

namespace lw {

class EnergyOfferUI;
class RewardedController;
class Transform;
struct EnergySettings;

namespace EnergyOfferBuilder {

EnergyOfferUI* Build(Transform* parent, EnergySettings* settings, RewardedController* rewarded);

}  // namespace EnergyOfferBuilder
}  // namespace lw
