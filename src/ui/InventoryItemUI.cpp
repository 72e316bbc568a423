/*
 * Paints an item slot, either from an item or in the colours of an empty one; missing images are
 * skipped, and without ColorSettings the outline keeps its colour.
 */
#include "ui/InventoryItemUI.h"

#include "combat/ColorSettings.h"
#include "engine/ui/Image.h"
#include "powers/InventoryItemInfo.h"

namespace lw {

namespace {

void Tint(Image& outline, Color c) {
    if (outline.rimWidth > 0)
        outline.rimColor = c;
    else
        outline.color = c;
}

}  // namespace

void InventoryItemUI::SetupUI(const InventoryItemInfo& item) {
    if (itemIcon) {
        itemIcon->SetSprite(item.icon);
        itemIcon->color = Color::White();
    }
    if (itemOutline)
        if (const ColorSettings* colors = ColorSettings::inst())
            Tint(*itemOutline, colors->Rareness(item.rareness, colors->fullOutline));
}

void InventoryItemUI::EmptyUI() {
    // Only the colour turns transparent, the sprite stays; SetupUI sets white again so that a
    // reused slot shows its icon.
    if (itemIcon) itemIcon->color = Color(1, 1, 1, 0);
    const ColorSettings* colors = ColorSettings::inst();
    if (!colors) return;
    if (itemBg) itemBg->color = colors->emptyBackground;
    if (itemOutline) Tint(*itemOutline, colors->emptyOutline);
}

}  // namespace lw
