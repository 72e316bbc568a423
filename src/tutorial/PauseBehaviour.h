#pragma once
// What a narrator line does to the game: pause or resume it before the line shows or after it is closed.

#include <span>

#include "engine/asset/AssetValue.h"

namespace lw {

enum class PauseBehaviour {
    DoNothing = 0,
    PauseBefore = 1,
    UnpauseBefore = 2,
    PauseAfter = 3,
    UnpauseAfter = 4
};

inline constexpr AssetEnumName<PauseBehaviour> kPauseBehaviourNames[] = {
    {PauseBehaviour::DoNothing, "DoNothing"},
    {PauseBehaviour::PauseBefore, "PauseBefore"},
    {PauseBehaviour::UnpauseBefore, "UnpauseBefore"},
    {PauseBehaviour::PauseAfter, "PauseAfter"},
    {PauseBehaviour::UnpauseAfter, "UnpauseAfter"}};
constexpr std::span<const AssetEnumName<PauseBehaviour>> AssetEnumNames(PauseBehaviour) {
    return kPauseBehaviourNames;
}

}  // namespace lw
