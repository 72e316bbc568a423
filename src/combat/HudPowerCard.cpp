/*
 * Shows a power on a card and plays its cooldown as a fill that grows over the dimmer picture,
 * with a countdown number. LoadUI sets the power that the fill methods depend on; without one they
 * do nothing. SetFillEmpty starts the countdown, each SetFillPlusOne takes one step, and the last
 * step ends in SetFillFull.
 */
#include "combat/HudPowerCard.h"

#include <string>

#include "combat/ColorSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "powers/AttackSettings.h"
#include "powers/PowerSettings.h"

namespace lw {

namespace {

void SetAlpha(Image* image, float a) {
    if (image) image->color.a = a;
}

}  // namespace

static std::string ElementIconName(Element e) {
    switch (e) {
        case Element::Fire:
            return "flame";
        case Element::Earth:
            return "oak-leaf";
        case Element::Water:
            return "water-drop";
        default:
            return "crossed-swords";
    }
}

void HudPowerCard::LoadUI(std::shared_ptr<PowerSettings> pwr) {
    if (!pwr) {
        EmptyUI();
        return;
    }
    _power = std::move(pwr);
    const ColorSettings* colors = ColorSettings::inst();
    // A power without a picture of its own shows its element's icon rather than a blank card.
    const std::string picture = _power->icon.empty() ? ElementIconName(_power->element) : _power->icon;
    if (icon) {
        icon->SetSprite(picture);
        icon->color = colors ? colors->itemIcon : icon->color;
        // Comes after the colour, whose assignment overwrites alpha. On a cooldown card this
        // picture stays faint so that the filling topIcon stands out.
        SetAlpha(icon, cooldownCard ? 0.25f : 1.0f);
    }
    if (outline && colors) outline->rimColor = colors->Rareness(_power->rareness, colors->fullOutline);
    if (topIcon) {
        topIcon->SetSprite(picture);
        topIcon->color = colors ? colors->itemIcon : topIcon->color;
        SetAlpha(topIcon, 1);
    }
}

void HudPowerCard::EmptyUI() {
    // Dropping the power also turns the fill methods into no-ops.
    _power.reset();
    SetAlpha(icon, 0);
    SetAlpha(topIcon, 0);
    if (const ColorSettings* colors = ColorSettings::inst(); colors && outline)
        outline->rimColor = colors->emptyOutline;
}

// Only attacks have a cooldown; other powers, and an empty card, give 0.
int HudPowerCard::Cooldown() const {
    const auto* attack = dynamic_cast<const AttackSettings*>(_power.get());
    return attack ? attack->cooldown : 0;
}

void HudPowerCard::SetFillEmpty() {
    if (!_power) return;
    if (topIcon) topIcon->fillAmount = 0;
    if (dynamic_cast<const AttackSettings*>(_power.get())) _currentCooldown = Cooldown();
    if (cooldownText) cooldownText->SetText(std::to_string(_currentCooldown));
}

void HudPowerCard::SetFillPlusOne() {
    // At 0 the card is already full, and the counter must not go negative.
    if (!_power || _currentCooldown == 0) return;
    const int c = _currentCooldown;
    _currentCooldown = c - 1;
    const int k = Cooldown();
    // With a cooldown of 3, successive calls fill 1/3, 2/3 and 1 while the counter goes 2, 1, 0.
    // The zero test prevents a division by zero.
    if (k != 0 && topIcon)
        topIcon->fillAmount = Mathf::Clamp01(static_cast<float>(k - c + 1) / static_cast<float>(k));
    if (cooldownText) cooldownText->SetText(std::to_string(_currentCooldown));
    if (_currentCooldown == 0) SetFillFull();
}

void HudPowerCard::SetFillFull() {
    if (!_power) return;
    if (topIcon) topIcon->fillAmount = 1;
    _currentCooldown = 0;
    if (cooldownText) cooldownText->SetText("");
}

}  // namespace lw
