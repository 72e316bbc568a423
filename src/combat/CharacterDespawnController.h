#pragma once
// Returns a dead character to the object pool once its death has had time to play.

#include "engine/core/Component.h"

namespace lw {

class CharacterDespawnController : public Component {
public:
    float despawnDelay = 0;  // seconds

    void Despawn();
};

}  // namespace lw
