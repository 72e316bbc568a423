#pragma once
// The economy's small pieces of interface, in the game's look: a progress bar, a currency tile of a chest's
// rewards and the entry of a reward power. The level chest, the shop chest and the menu's bars use them.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "meta/RewardPower.h"

namespace lw {

class ChestRewardItemUI;
class GameObject;
class Slider;
class Transform;

namespace MetaWidgets {

inline constexpr Color kCoin = Color::Rgb(0xFFC94D);
inline constexpr Color kCrystal = Color::Rgb(0x7FE3F0);
inline constexpr Color kEnergy = Color::Rgb(0xFFE066);
inline constexpr Color kLevel = Color::Rgb(0x5BD96B);

// A bar nobody can drag, 0 to 1, placed at `anchor` of its parent with `offset`.
Slider* ProgressBar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset,
                    Color fill);
// A tile with a currency's icon and (in its "Amount" part) its number.
ChestRewardItemUI* CurrencyTile(const std::string& name, Transform* parent, const std::string& icon,
                                Color color);
// The entry of a reward power: a card (its first child) with the power's picture, tinted by its element
// and framed by its rareness.
GameObject* PowerEntry(Transform* parent, const RewardPower& power);

}  // namespace MetaWidgets
}  // namespace lw
