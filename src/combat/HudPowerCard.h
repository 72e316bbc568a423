#pragma once
// One power slot of the hero's panel during a level: the power's picture and, on an attack slot, its
// cooldown. After the attack fired, the picture is dim with the turns left over it and fills up turn by
// turn; when the power is ready again the picture is whole and the number gone. An attack of cooldown
// 3 shows 3 (empty), 2 (a third), 1 (two thirds), then full.
//
// The panel's own compact card. The menu's power entries are a different, richer widget; this one only
// draws what a fight needs.

#include <memory>

#include "engine/core/Component.h"

namespace lw {

class Image;
class Text;
struct PowerSettings;

class HudPowerCard : public Component {
public:
    bool cooldownCard = false;  // attack slots count turns; the defence slot does not
    Image* icon = nullptr;      // the picture (dimmed under the fill on a cooldown card)
    Image* topIcon = nullptr;   // cooldown cards: the filling picture over it
    Image* outline = nullptr;   // its rim takes the rareness colour when filled
    Text* cooldownText = nullptr;

    // Shows `pwr`, or empties the card for null.
    void LoadUI(std::shared_ptr<PowerSettings> pwr);
    void EmptyUI();
    void SetFillFull();
    void SetFillEmpty();
    void SetFillPlusOne();

    const std::shared_ptr<PowerSettings>& power() const { return _power; }
    int currentCooldown() const { return _currentCooldown; }

private:
    // The cooldown of the shown power if it is an attack, else 0.
    int Cooldown() const;

    std::shared_ptr<PowerSettings> _power;
    int _currentCooldown = 0;
};

}  // namespace lw
