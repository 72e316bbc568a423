/*
 * Runs a turn countdown on a power card. SetFillEmpty starts it from the attack's cooldown, each
 * SetFillPlusOne takes one turn off, and SetFillFull ends it; all three do nothing on a card
 * without a power.
 */
#include "powers/PowerCooldownUI.h"

#include <string>

#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "powers/AttackSettings.h"

namespace lw {

void PowerCooldownUI::LoadUI(std::shared_ptr<PowerSettings> pwr) {
    PowerUI::LoadUI(std::move(pwr));
    // The argument has been moved into the base call, so from here on only the power member may be
    // read.
    if (!power) return;
    if (icon) icon->color.a = 0.25f;
    if (topIcon) {
        topIcon->SetSprite(PictureOf(*power));
        topIcon->color.a = 1;
    }
}

void PowerCooldownUI::EmptyUI() {
    PowerUI::EmptyUI();
    if (topIcon) topIcon->color.a = 0;
}

int PowerCooldownUI::Cooldown() const {
    const auto* attack = dynamic_cast<const AttackSettings*>(power.get());
    return attack ? attack->cooldown : 0;
}

void PowerCooldownUI::SetFillEmpty() {
    if (!power) return;
    if (topIcon) topIcon->fillAmount = 0;
    if (dynamic_cast<const AttackSettings*>(power.get())) _currentCooldown = Cooldown();
    if (cooldownText) cooldownText->SetText(std::to_string(_currentCooldown));
}

void PowerCooldownUI::SetFillPlusOne() {
    if (!power || _currentCooldown == 0) return;
    const int c = _currentCooldown;
    _currentCooldown = c - 1;
    const int k = Cooldown();
    // Here c is the count before this turn. With a cooldown of 4, the first step gives (4 - 4 + 1)
    // / 4 = 0.25 and the next 0.5. The test of k avoids a division by zero.
    if (k != 0 && topIcon)
        topIcon->fillAmount = Mathf::Clamp01(static_cast<float>(k - c + 1) / static_cast<float>(k));
    if (cooldownText) cooldownText->SetText(std::to_string(_currentCooldown));
    // Replaces the "0" just written with an empty label.
    if (_currentCooldown == 0) SetFillFull();
}

void PowerCooldownUI::SetFillFull() {
    if (!power) return;
    if (topIcon) topIcon->fillAmount = 1;
    _currentCooldown = 0;
    if (cooldownText) cooldownText->SetText("");
}

}  // namespace lw
