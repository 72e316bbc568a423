/*
 * Keeps the shared element chances and draws them in the menu. A menu load reaches OnLoad(), which
 * takes either the tutorial's values or a random draw and then passes the ranking to the images.
 * Ranking works on a copy, because the shared list has to stay in its fixed order for code that
 * pairs its entries by position.
 */
#include "build/BuildElementGenerator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"
#include "save/SLS.h"
#include "util/Random.h"

namespace lw {

void BuildElementGenerator::ResetElements() {
    // Assigning in place keeps the list's storage, so the level's groups never point into freed memory.
    elemets.resize(3);
    elemets[0] = {Element::Fire, 0};
    elemets[1] = {Element::Earth, 0};
    elemets[2] = {Element::Water, 0};
}

void BuildElementGenerator::Awake() {
    ResetElements();
    GameC::onMenuLoad.Add([this] { OnLoad(); }, this);
}

void BuildElementGenerator::OnDestroy() {
    // The event is static and outlives this component; a listener left behind would call OnLoad()
    // on a destroyed object.
    GameC::onMenuLoad.RemoveByKey(this);
}

void BuildElementGenerator::OnLoad() {
    SaveLoadData* data = SLS::TryData();
    if (data && data->FTUE.ElementFTUE.Value())
        SetDeterminated();
    else
        Generate();
    ShowElements();
}

void BuildElementGenerator::Generate() {
    if (elemets.empty()) return;
    std::vector<Element> listOrder;
    for (const ElemetChance& e : elemets) listOrder.push_back(e.element);
    for (;;) {
        int remainder = 100;
        for (size_t i = 0; i + 1 < elemets.size(); ++i) {
            // The upper bound is exclusive, so at least 1 remains after each share: 30 of 100,
            // then 50 of the remaining 70, leaves 20 for the last entry.
            const int share = Random::Range(0, remainder);
            elemets[i].chance = share;
            remainder -= share;
        }
        elemets.back().chance = remainder;

        const std::vector<ElemetChance> ranked = GetSorted();
        // Matching in all places but the last settles the last one too. 50/30/20 is drawn again,
        // and so is 40/40/20, since a tie keeps list order; 30/50/20 ranks Earth first and is
        // accepted.
        for (size_t i = 0; i + 1 < ranked.size(); ++i) {
            if (ranked[i].element != listOrder[i]) {
                onGeneration.Invoke();
                return;
            }
        }
    }
}

void BuildElementGenerator::SetDeterminated() {
    // Stops at the shorter list; an entry without a fixed value keeps the chance it had.
    for (size_t i = 0; i < elemets.size() && i < valuesFTUE.size(); ++i) elemets[i].chance = valuesFTUE[i];
}

void BuildElementGenerator::ShowElements() {
    const std::vector<ElemetChance> ranked = GetSorted();
    if (ranked.size() < 2 || elementIcons.size() < 3) {
        Log::Warning("BuildElementGenerator: needs three element images and two elements");
        return;
    }
    const ElementIcon* first = IconOf(ranked[0].element);
    const ElementIcon* second = IconOf(ranked[1].element);
    if (!first || !second) {
        Log::Warning("BuildElementGenerator: an element has no picture");
        return;
    }
    for (size_t i = 0; i < 3; ++i)
        if (elementIcons[i]) elementIcons[i]->SetSprite(i < 2 ? first->sprite : second->sprite);
}

std::vector<ElemetChance> BuildElementGenerator::GetSorted() {
    std::vector<ElemetChance> sorted = elemets;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ElemetChance& a, const ElemetChance& b) { return a.chance > b.chance; });
    return sorted;
}

const ElementIcon* BuildElementGenerator::IconOf(Element element) const {
    for (const ElementIcon& icon : elementPrites)
        if (icon.elemet == element) return &icon;
    return nullptr;
}

}  // namespace lw
