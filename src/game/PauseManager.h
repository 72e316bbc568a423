#pragma once
// Freezes the pausable parts of a level while the player chooses. The list is taken once, when the
// manager first runs: every loaded component that is pausable, active or not. Components made later are
// not in it. Pausing does not count: pause twice and resume once, and everything runs again.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/IPauseable.h"

namespace lw {

class PauseManager : public Component {
public:
    void Start() override;
    void OnDestroy() override;

    static void Pause();
    static void Resume();
    static int pauseableCount();

private:
    struct Entry {
        Ref<Component> owner;  // entries whose component is gone are skipped
        IPauseable* pauseable;
    };
    static inline std::vector<Entry> pauseables;
};

}  // namespace lw
