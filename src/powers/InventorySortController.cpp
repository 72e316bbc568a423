/*
 * Turns each card's power into one number and orders the cards on screen by it. The equip order
 * sorts cards singly; the fuse order first gathers equal keys into groups, then sorts the groups
 * by a place that puts fusable ones in front. Both set the fusable marks as they go and read the
 * list without reordering it.
 */
#include "powers/InventorySortController.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "powers/AttackGenerator.h"
#include "powers/AttackSettings.h"
#include "powers/InventoryItemsController.h"
#include "powers/PowerUI.h"

namespace lw {

void InventorySortController::Place(PowerUI* entry, int rank) {
    entry->transform().SetSiblingIndex(rank);
    entry->gameObject().SetName("Power" + std::to_string(rank));
}

int InventorySortController::TopRareness() {
    const AttackGenerator* generator = AttackGenerator::inst();
    return generator ? generator->rarenessCount - 1 : 3;
}

// Subtracting the rareness puts higher ones first: element value 2 with rareness 1 gives 19, with
// rareness 3 it gives 17, and a target attack of the latter 117. Rareness must stay below 10, or
// the keys of neighbouring elements would overlap.
int InventorySortController::OrderTypeElementRareness(const PowerUI* entry) {
    if (!entry || !entry->power) return 1000;
    const PowerSettings& p = *entry->power;
    const int key = static_cast<int>(p.element) * 10 - p.rareness;
    switch (p.TypeId()) {
        case PowerTypeId::Defence:
            return key;
        case PowerTypeId::Target:
            return key + 100;
        case PowerTypeId::Area:
            return key + 200;
    }
    return key;
}

bool InventorySortController::CanFuse(const std::vector<PowerUI*>& group) {
    // The size test comes first, so front() is never called on an empty group. One member's
    // rareness stands for all because the group shares a key.
    return group.size() >= 3 && group.front()->power && group.front()->power->rareness != TopRareness();
}

int InventorySortController::GroupByCount(const std::vector<PowerUI*>& group) {
    if (group.empty()) return 2000;
    const bool fusable = CanFuse(group);
    for (PowerUI* entry : group) entry->SetFusable(fusable);
    // Three cards with key 19 below the top rareness stay at 19, while two with key 9 go to 1009
    // and so come later. Cards without a power have key 1000 and end at 2000.
    return OrderTypeElementRareness(group.front()) + (fusable ? 0 : 1000);
}

std::vector<std::vector<PowerUI*>> InventorySortController::GroupByKey(const std::vector<PowerUI*>& entries) {
    std::vector<std::vector<PowerUI*>> groups;
    std::map<int, size_t> at;
    for (PowerUI* entry : entries) {
        if (!entry) continue;
        const int key = OrderTypeElementRareness(entry);
        // Stores the index the new group is about to get. An index stays valid when `groups`
        // grows, where a pointer might not.
        auto [it, fresh] = at.try_emplace(key, groups.size());
        if (fresh) groups.emplace_back();
        groups[it->second].push_back(entry);
    }
    return groups;
}

void InventorySortController::SortEquip() {
    if (!invItems) return;
    std::vector<PowerUI*> order;
    for (PowerUI* entry : invItems->unequipedItems)
        if (entry) order.push_back(entry);
    std::stable_sort(order.begin(), order.end(), [](const PowerUI* a, const PowerUI* b) {
        return OrderTypeElementRareness(a) < OrderTypeElementRareness(b);
    });
    for (size_t rank = 0; rank < order.size(); ++rank) {
        // Clears marks that an earlier SortFuse left on the same cards.
        order[rank]->SetFusable(false);
        Place(order[rank], static_cast<int>(rank));
    }
}

void InventorySortController::SortFuse() {
    if (!invItems) return;
    std::vector<std::vector<PowerUI*>> groups = GroupByKey(invItems->unequipedItems);
    std::vector<std::pair<int, size_t>> places;
    // This call also sets the marks, so it has to run for every group. Only place and index pairs
    // are sorted, not the groups themselves.
    for (size_t i = 0; i < groups.size(); ++i) places.emplace_back(GroupByCount(groups[i]), i);
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int rank = 0;
    for (const auto& [place, index] : places)
        for (PowerUI* entry : groups[index]) Place(entry, rank++);
}

}  // namespace lw
