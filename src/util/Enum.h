#pragma once
// Random picks and counts over the declared values of an enumeration.
//
// C++ cannot list an enumeration's values by itself, so each enumeration that needs this declares them
// once, next to its definition:
//
//   enum class Element { None = 0, Fire = 1, Earth = 2, Water = 3 };
//   template <>
//   struct EnumValues<Element> {
//       static constexpr std::array values{Element::None, Element::Fire, Element::Earth, Element::Water};
//   };
//
// The list may have gaps in its numbers (InventoryItemType); draws only ever return listed values.

#include <array>
#include <type_traits>

#include "util/Random.h"

namespace lw {

// Specialise with `static constexpr std::array values{...}` holding every declared value in order.
template <class T>
struct EnumValues;

template <class T>
struct Enum {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");

    // The number of declared values.
    static constexpr int Count = static_cast<int>(EnumValues<T>::values.size());

    // One of the declared values, each equally likely.
    static T GetRandom() { return EnumValues<T>::values[static_cast<size_t>(Random::Range(0, Count))]; }
};

}  // namespace lw
