#pragma once
// Registers, with the running engine's object pool, every building template of the loaded assets (the
// working parts from the build factory, the look from BuildingLookSettings), the landing dust and the
// tile effect particles. A level calls it while it is built; registering again replaces the templates.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace lw {

// Puts its object at a corner of the building's block as the level's camera sees it (x: -1 left, +1
// right; y: -1 near, +1 far), `lift` above the block, when it first runs: the element badge sits at
// the block's far right whichever way the level looks at the map.
class ViewCorner : public Component {
public:
    Vector2 corner{1, 1};
    float halfSize = 0.3f;  // half the block's edge
    float lift = 0;

    void Start() override;
};

class GameObject;
class Transform;
struct BuildPrefab;
struct BuildingLookSettings;

namespace BuildingLooks {

void RegisterAll();
// The graphics of one building under its "Gfx" transform.
void AddLook(GameObject& building, Transform& gfx, const BuildPrefab& prefab,
             const BuildingLookSettings& look);

}  // namespace BuildingLooks

}  // namespace lw
