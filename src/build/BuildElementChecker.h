#pragma once
// The menu's check of the hero's powers against the buildings ahead: it passes when an equipped power has
// the element that stands against the most likely building element, or when no unequipped power has it
// either (nothing better is waiting in the list). A failed check shows the warning under the forecast and
// lets the power reminder point at the power that would help.
//
// The element that stands against an element E is the one whose defence takes damage off E's attacks
// (ElementUtil::IsStronger(x, E)): Earth against Fire, Water against Earth, Fire against Water.

#include "combat/Element.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace lw {

class InventoryItemsController;
class PowerUI;

class BuildElementChecker : public Component {
public:
    InventoryItemsController* inv = nullptr;
    Ref<GameObject> wrongSpellsText;  // the warning

    bool CheckElementsSimple() const;
    // Shows the warning when the check fails, hides it when it passes.
    void CheckElements();
    // The first listed power of the element that stands against the most likely one, or null.
    PowerUI* FindNeededPower() const;
    // Counts a change of powers while the fuse tutorial is pending (Game.PowersChanged).
    void OnPowerChange();

    // The element that stands against `element`; None for None.
    static Element NeededAgainst(Element element);
    // The most likely building element now (the forecast's first).
    static Element TopElement();
};

}  // namespace lw
