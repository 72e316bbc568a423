#pragma once
// The three elements of buildings, powers and their multipliers. None marks a plain attack or an
// element-less record. Which element beats which is ElementUtil's.

#include <array>
#include <span>

#include "engine/asset/AssetValue.h"

namespace lw {

enum class Element { None = 0, Fire = 1, Earth = 2, Water = 3 };

inline constexpr AssetEnumName<Element> kElementNames[] = {
    {Element::None, "None"}, {Element::Fire, "Fire"}, {Element::Earth, "Earth"}, {Element::Water, "Water"}};
constexpr std::span<const AssetEnumName<Element>> AssetEnumNames(Element) {
    return kElementNames;
}

}  // namespace lw
