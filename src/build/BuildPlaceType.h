#pragma once
// Where a building may stand: on the road, on ground beside it, or on ground away from it. Every build
// slot and every building has one; a building fits only slots of its own kind.

#include <span>

#include "engine/asset/AssetValue.h"

namespace lw {

enum class BuildPlaceType { Road = 0, Close = 1, Far = 2 };

inline constexpr AssetEnumName<BuildPlaceType> kBuildPlaceTypeNames[] = {
    {BuildPlaceType::Road, "Road"}, {BuildPlaceType::Close, "Close"}, {BuildPlaceType::Far, "Far"}};
constexpr std::span<const AssetEnumName<BuildPlaceType>> AssetEnumNames(BuildPlaceType) {
    return kBuildPlaceTypeNames;
}

}  // namespace lw
