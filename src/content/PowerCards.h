#pragma once
// Power cards in the game's look: a rounded card whose rim takes the rareness colour, the power's
// picture in the middle, the element badge at the top left, the kind badge at the top right, the number
// at the bottom left and the level at the bottom right. The same builder makes the menu's list entries,
// its slots, the description panel's picture, the flying copies and the hero panel's cards.
//
//   <Card>        PowerUI (or PowerCooldownUI), and a Button when tappable
//     Outline     the rareness rim
//     Hint        an empty slot's faint kind picture (slots only)
//     Icon        the power's picture (Fill over it on cooldown cards, Cooldown the turns left)
//     Element/<Fire|Earth|Water>, Type/<Defence|Target|Area>, Num, Lv, Fuse

#include <string>

#include "engine/math/Vector.h"

namespace lw {

class PowerCooldownUI;
class PowerUI;
class Transform;

namespace PowerCards {

struct Parts {
    Vector2 size{232, 280};
    bool button = true;   // takes taps
    bool badges = true;   // element and kind badges
    bool numbers = true;  // number and level
    bool fuseMark = false;
    std::string hint;  // slots: the faint picture shown while empty
};

PowerUI* Build(const std::string& name, Transform* parent, const Parts& parts);
// A hero-panel card of an attack: the dimmed picture, its filling copy and the turns left.
PowerCooldownUI* BuildCooldown(const std::string& name, Transform* parent, const Parts& parts,
                               float turnsSize);

// The pool's templates: a list entry (PowerUI::kPoolKey) and a picture that takes no taps (kPictureKey),
// the flying copy.
inline constexpr const char* kPictureKey = "PowerUIPicture";
void RegisterPoolTemplates();

}  // namespace PowerCards
}  // namespace lw
