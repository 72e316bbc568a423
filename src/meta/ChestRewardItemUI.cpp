/*
 * Turns the number part of a reward tile on with an amount as plain digits, or off again.
 */
#include "meta/ChestRewardItemUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace lw {

void ChestRewardItemUI::SetAmount(int amount) {
    if (gfx) gfx->SetActive(true);
    if (text) text->SetText(std::to_string(amount));
}

void ChestRewardItemUI::SetEmpty() {
    if (gfx) gfx->SetActive(false);
}

}  // namespace lw
