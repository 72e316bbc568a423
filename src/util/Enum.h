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
//
// An enumeration that designers write in asset files already has a name table (AssetEnumNames, see
// engine/asset/AssetValue.h); Enum<T> reads its values from there, so such an enumeration needs no second
// list.

#include <array>
#include <type_traits>

#include "engine/asset/AssetValue.h"
#include "util/Random.h"

namespace lw {

// Specialise with `static constexpr std::array values{...}` holding every declared value in order.
template <class T>
struct EnumValues;

namespace detail {
template <class T>
concept HasEnumValues = requires {
    EnumValues<T>::values.size();
};

template <class T>
constexpr int EnumCount() {
    if constexpr (HasEnumValues<T>)
        return static_cast<int>(EnumValues<T>::values.size());
    else
        return static_cast<int>(AssetEnumNames(T{}).size());
}

template <class T>
T EnumValueAt(size_t i) {
    if constexpr (HasEnumValues<T>)
        return EnumValues<T>::values[i];
    else
        return AssetEnumNames(T{})[i].value;
}
}  // namespace detail

template <class T>
struct Enum {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");

    // The number of declared values.
    static constexpr int Count = detail::EnumCount<T>();

    // One of the declared values, each equally likely.
    static T GetRandom() { return detail::EnumValueAt<T>(static_cast<size_t>(Random::Range(0, Count))); }
};

}  // namespace lw
