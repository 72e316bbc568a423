#pragma once
// Hides parts of the map and reveals them with an animation when the level says so (tutorials bind
// ShowMapPart to their steps). A hidden part's tiles wait below the ground and rise one by one, each after
// its own random delay; the part's fog stops and sinks away.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace lw {

class ParticleEmitter;

class FogOfWarController : public Component {
public:
    std::vector<std::vector<Ref<Transform>>> parts;  // the tiles each part hides
    std::vector<Ref<ParticleEmitter>> fogs;          // one fog per part, same index
    float depth = -10;                               // world height at which hidden tiles wait
    float maxDelay = 1;                              // largest delay before a tile rises, seconds
    Vector2 moveTime{0.5f, 1.0f};                    // range of a tile's rise, seconds
    bool animateTiles = false;                       // whether tiles are hidden and raised at all
    float fogDepth = -4;                             // local height the fog sinks to
    float fogMoveTime = 4;                           // seconds of the fog's sinking

    void ShowMapPart(int index);

    void Start() override;
};

}  // namespace lw
