/*
 * Compares the equipped powers with the element forecast. TopElement() reads the shared ranking
 * and NeededAgainst() turns it into the wanted element; the warning and FindNeededPower() both
 * build on that result, so they agree on the element.
 */
#include "build/BuildElementChecker.h"

#include "build/BuildElementGenerator.h"
#include "combat/ElementUtil.h"
#include "powers/InventoryItemsController.h"
#include "save/SLS.h"

namespace lw {

Element BuildElementChecker::NeededAgainst(Element element) {
    for (Element x : {Element::Fire, Element::Earth, Element::Water})
        if (ElementUtil::IsStronger(x, element)) return x;
    return Element::None;
}

Element BuildElementChecker::TopElement() {
    // While all chances are still 0 the ranking keeps list order, so Fire leads and Earth is the
    // needed element.
    const std::vector<ElemetChance> ranked = BuildElementGenerator::GetSorted();
    return ranked.empty() ? Element::None : ranked.front().element;
}

bool BuildElementChecker::CheckElementsSimple() const {
    if (!inv) return true;
    const Element needed = NeededAgainst(TopElement());
    if (needed == Element::None) return true;
    for (int slot = 0; slot < 3; ++slot)
        if (inv->ItemElement(slot) == needed) return true;
    // The needed element is not equipped here, so the check fails exactly when an unequipped power
    // has it.
    return !inv->UnquipedItemWithElement(needed);
}

void BuildElementChecker::CheckElements() {
    if (GameObject* warning = wrongSpellsText.get()) warning->SetActive(!CheckElementsSimple());
}

PowerUI* BuildElementChecker::FindNeededPower() const {
    return inv ? inv->UnquipedItemWithElementValue(NeededAgainst(TopElement())) : nullptr;
}

void BuildElementChecker::OnPowerChange() {
    SaveLoadData* data = SLS::TryData();
    if (data && data->FTUE.FuseFTUE.Value()) data->Game.PowersChanged.SetValue(true);
}

}  // namespace lw
