#pragma once
// The body slot an equipment item is worn on. The numbers have a gap (no 4 to 9); random draws go
// through the name table, so they only ever give declared values.

#include <span>

#include "engine/asset/AssetValue.h"

namespace lw {

enum class InventoryItemType { Head = 1, Body = 2, Legs = 3, Weapon = 10, Feet = 11 };

inline constexpr AssetEnumName<InventoryItemType> kInventoryItemTypeNames[] = {
    {InventoryItemType::Head, "Head"},
    {InventoryItemType::Body, "Body"},
    {InventoryItemType::Legs, "Legs"},
    {InventoryItemType::Weapon, "Weapon"},
    {InventoryItemType::Feet, "Feet"}};
constexpr std::span<const AssetEnumName<InventoryItemType>> AssetEnumNames(InventoryItemType) {
    return kInventoryItemTypeNames;
}

}  // namespace lw
