/*
 * Paints one slot either with an item's sprite and rareness rim or as empty, and remembers which
 * for isEmpty. Missing images or colour settings just skip their part.
 */
#include "combat/HudItemCard.h"

#include "combat/ColorSettings.h"
#include "engine/ui/Image.h"
#include "powers/InventoryItemInfo.h"

namespace lw {

void HudItemCard::SetupUI(const InventoryItemInfo& item) {
    _empty = false;
    const ColorSettings* colors = ColorSettings::inst();
    if (icon) {
        icon->SetSprite(item.icon);
        // Restores the opacity that EmptyUI takes away.
        icon->color = Color::White();
    }
    if (outline && colors) outline->rimColor = colors->Rareness(item.rareness, colors->fullOutline);
}

void HudItemCard::EmptyUI() {
    // Set before the early return, so isEmpty is right even without colour settings.
    _empty = true;
    if (icon) icon->color = Color(1, 1, 1, 0);
    const ColorSettings* colors = ColorSettings::inst();
    if (!colors) return;
    if (background) background->color = colors->emptyBackground;
    if (outline) outline->rimColor = colors->emptyOutline;
}

}  // namespace lw
