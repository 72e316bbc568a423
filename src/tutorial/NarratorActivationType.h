#pragma once
// When a narrator script speaks: any combination of these.

#include <span>

#include "engine/asset/AssetValue.h"

namespace lw {

enum NarratorActivationType : int {
    OnStart = 1,           // when play begins
    AfterCombatOnce = 2,   // after the first fight
    AfterEveryCombat = 4,  // after every fight
    AfterEveryBuild = 8,   // after every building card picked
    AfterLoopOnce = 16,    // at the first new loop
};

inline constexpr AssetEnumName<NarratorActivationType> kNarratorActivationTypeNames[] = {
    {OnStart, "OnStart"},
    {AfterCombatOnce, "AfterCombatOnce"},
    {AfterEveryCombat, "AfterEveryCombat"},
    {AfterEveryBuild, "AfterEveryBuild"},
    {AfterLoopOnce, "AfterLoopOnce"}};
constexpr std::span<const AssetEnumName<NarratorActivationType>> AssetEnumNames(NarratorActivationType) {
    return kNarratorActivationTypeNames;
}

}  // namespace lw
