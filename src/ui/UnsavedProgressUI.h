#pragma once
// A band at the top of the screen, shown while the game's progress cannot be saved (a read-only or full
// disk, another copy of the game holding the save), so that the player never loses a run without knowing.
// It looks twice a second and hides again once saving works.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace lw {

class UnsavedProgressUI : public Component {
public:
    static constexpr float kLookEvery = 0.5f;  // seconds of real time

    Ref<GameObject> band;

    void Update() override;

private:
    float sinceLook_ = kLookEvery;
};

}  // namespace lw
