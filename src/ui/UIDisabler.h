#pragma once
// Keeps parts of an interface group hidden on some levels: with Before up to and including level
// `disableLvl`, with After from the level after it on, and always with `disableLvl` -1. The level is the
// number the player sees (`Game.LevelDisplay`). Its group (UIContent) asks it when it shows and hides.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class Transform;

enum class DisableMode { Before = 0, After = 1 };

class UIDisabler : public Component {
public:
    DisableMode disableMode = DisableMode::Before;
    int disableLvl = -1;  // -1: always
    std::vector<Ref<Transform>> toDisable;

    // Hides the targets when the shown level asks for it; otherwise leaves them as they are.
    void DisableUI();
    // Shows every target.
    void EnableUI();

    // Whether DisableUI hides the targets on level `levelDisplay`.
    bool DisablesOn(int levelDisplay) const;
};

}  // namespace lw
