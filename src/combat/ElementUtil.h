#pragma once
// The strength cycle: Fire is stronger than Water, Water than Earth, Earth than Fire. The first argument
// of IsStronger is the defending side's element (a defence power), the second the attack's: a defence
// that is stronger than the incoming element takes damage off, and the attacker is at a disadvantage.

#include "combat/Element.h"

namespace lw {

struct ElementUtil {
    ElementUtil() = delete;

    // True exactly for (Fire, Water), (Earth, Fire) and (Water, Earth); false for equal elements and
    // for any pair with None.
    static bool IsStronger(Element defElement, Element atkElement);
    // The one element that `element` is stronger than: Fire -> Water, Earth -> Fire, Water -> Earth;
    // None for None and for anything outside the three.
    static Element GetStronger(Element element);
};

}  // namespace lw
