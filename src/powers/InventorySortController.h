#pragma once
// The two orders of the shared power list on screen. The equip order: defences, then target attacks,
// then area attacks; within a kind Fire, Earth, Water; within an element the higher rareness first. The
// fuse order: the same, but every group of three or more equal powers below the top rareness (a group
// that can be fused) comes first, with its fusable marks on. Equal keys keep the list's order. Sorting
// moves the entries on screen only; the list itself keeps the order the powers came in. After a sort
// the entries are named by their place on screen: Power0, Power1, ...

#include <vector>

#include "engine/core/Component.h"

namespace lw {

class InventoryItemsController;
class PowerUI;

class InventorySortController : public Component {
public:
    InventoryItemsController* invItems = nullptr;

    void SortEquip();
    void SortFuse();

    // Smaller first: none 1000; a defence element x 10 - rareness; target attacks 100 more, area attacks
    // 200 more. Equal exactly for powers that can be fused together.
    static int OrderTypeElementRareness(const PowerUI* entry);
    // Marks every member fusable or not (three or more, and not at the top rareness) and gives the
    // group's place: its key, plus 1000 when it cannot be fused.
    static int GroupByCount(const std::vector<PowerUI*>& group);
    // The entries grouped by key: groups in the order of their first member, members in list order.
    static std::vector<std::vector<PowerUI*>> GroupByKey(const std::vector<PowerUI*>& entries);
    // Whether a group of equal powers can be fused: three or more below the top rareness.
    static bool CanFuse(const std::vector<PowerUI*>& group);
    // The highest rareness a power can reach (the power generator's last rareness).
    static int TopRareness();

private:
    static void Place(PowerUI* entry, int rank);
};

}  // namespace lw
