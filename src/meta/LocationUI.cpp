/*
 * Switches a card between its locked and open look; a missing picture or hint is skipped, while
 * the flag behind locked() changes in either case.
 */
#include "meta/LocationUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace lw {

void LocationUI::SetLocked() {
    locked_ = true;
    if (locationImg) {
        locationImg->SetSprite(locationLocked);
        locationImg->color = colorLocked;
    }
    if (playToUnlock) playToUnlock->SetActive(true);
}

void LocationUI::SetUnlocked() {
    locked_ = false;
    if (locationImg) {
        locationImg->SetSprite(locationUnlocked);
        locationImg->color = colorUnlocked;
    }
    if (playToUnlock) playToUnlock->SetActive(false);
}

}  // namespace lw
