/*
 * Switches the objects of a group of hints on and off together, skipping references that give
 * null.
 */
#include "tutorial/TutorialElement.h"

#include "engine/core/GameObject.h"
#include "save/SLS.h"

namespace lw {

void TutorialElement::Activate(int levelNumber) {
    // The cap is inclusive: with levelCap 3, level 3 shows and level 4 does not. Past the cap,
    // items keep the state they have.
    if (levelCap != -1 && levelCap < levelNumber) return;
    for (const Ref<TutorialItem>& item : items)
        if (TutorialItem* i = item.get()) i->gameObject().SetActive(true);
}

void TutorialElement::Activate() {
    const SaveLoadData* data = SLS::TryData();
    // Without save data the level counts as 1.
    Activate(data ? data->Game.LevelDisplay.Value() : 1);
}

void TutorialElement::Deactivate() {
    for (const Ref<TutorialItem>& item : items)
        if (TutorialItem* i = item.get()) i->gameObject().SetActive(false);
}

bool TutorialElement::IsShowing() const {
    for (const Ref<TutorialItem>& item : items)
        if (const TutorialItem* i = item.get(); i && i->gameObject().activeInHierarchy()) return true;
    return false;
}

}  // namespace lw
