/*
 * Answers which element beats which from a single lookup, on which the comparison is built.
 */
#include "combat/ElementUtil.h"

namespace lw {

bool ElementUtil::IsStronger(Element defElement, Element atkElement) {
    if (defElement == atkElement) return false;
    // An unknown defence value also maps to None, so without the last test it would beat a None
    // attack.
    return GetStronger(defElement) == atkElement && atkElement != Element::None;
}

Element ElementUtil::GetStronger(Element element) {
    switch (element) {
        case Element::Fire:
            return Element::Water;
        case Element::Earth:
            return Element::Fire;
        case Element::Water:
            return Element::Earth;
        default:
            return Element::None;
    }
}

}  // namespace lw
