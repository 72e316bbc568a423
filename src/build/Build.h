#pragma once
// A building standing on (or on its way to) a build slot. Its template wires OnPlaced to its parts: the
// spawning part hands enemies to nearby spawners, the affector gives nearby ground its effects, the
// animation lets it fall into place.

#include "build/BuildInfo.h"
#include "build/BuildPlaceType.h"
#include "engine/asset/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/signal/Signal.h"

namespace lw {

class GameObject;
class Tile;
class Transform;

struct BuildPrefab;

class Build : public Component {
public:
    const BuildPrefab* prefab = nullptr;  // the template this instance was built from
    AssetRef<BuildInfo> info;
    Ref<GameObject> elementBanner;  // hidden or shown by the element tutorial
    BuildPlaceType placeType = BuildPlaceType::Close;

    WiredEvent<> OnSetted;
    WiredEvent<Tile*> OnPlaced;
    WiredEvent<> OnRemoved;

    // Moves the building to `target` and raises OnSetted.
    void Setted(Transform& target);
    // Moves the building to the tile's centre and raises OnPlaced(tile).
    void Placed(Tile* tile);
    void Removed();
};

}  // namespace lw
