#pragma once
// The three kinds of power. The value is also the index of the kind's equip slot and type icon.

#include <span>

#include "engine/asset/AssetValue.h"

namespace lw {

enum class PowerTypeId { Defence = 0, Target = 1, Area = 2 };

inline constexpr AssetEnumName<PowerTypeId> kPowerTypeIdNames[] = {
    {PowerTypeId::Defence, "Defence"}, {PowerTypeId::Target, "Target"}, {PowerTypeId::Area, "Area"}};
constexpr std::span<const AssetEnumName<PowerTypeId>> AssetEnumNames(PowerTypeId) {
    return kPowerTypeIdNames;
}

}  // namespace lw
