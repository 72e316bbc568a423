#pragma once
// Picks the level's draft and has the map built when the level scene is created: the draft at `index`,
// or a random one of `drafts` when the index is outside the list. The level scene creates this before
// the tile manager and the map controller, which read the finished map when they wake.

#include <vector>

#include "engine/core/Component.h"

namespace lw {

class MapCreator;
struct MapDraft;

class MapCreatorController : public Component {
public:
    MapCreator* mapCreator = nullptr;
    std::vector<MapDraft*> drafts;
    int index = -1;

    void Awake() override;
};

}  // namespace lw
