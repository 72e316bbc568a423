#include "content/MapPrefabs.h"

#include "content/MapTileSet.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/render/IsoTileRenderer.h"
#include "engine/scene/Scene.h"
#include "map/MapController.h"
#include "map/MapCreator.h"
#include "map/MapCreatorController.h"
#include "map/MovementController.h"
#include "map/SlotGroundSwaper.h"
#include "map/SlotNPC.h"
#include "map/SlotRoad.h"
#include "map/Tile.h"
#include "map/TileGrid.h"
#include "map/TileManager.h"

namespace lw::MapPrefabs {

GameObject* BuildTile(Transform* parent, const TileLook& look, float size, TileKind kind,
                      const TileLook* occupied) {
    ActivationBatch batch;
    GameObject* tile = GameObject::Create(look.name, parent);
    auto* renderer = tile->AddComponent<IsoTileRenderer>();
    renderer->size = size;
    renderer->height = look.height;
    renderer->topColor = look.topColor;
    renderer->sideColor = look.sideColor;
    renderer->variant = look.variant;
    renderer->decoration = look.decoration;
    renderer->decorationScale = look.decorationScale;
    if (kind == TileKind::Ground) {
        auto* swaper = tile->AddComponent<SlotGroundSwaper>();
        swaper->mesh = renderer;
        if (occupied)
            swaper->occupiedMesh =
                SlotGroundSwaper::GroundMesh{occupied->topColor, occupied->sideColor, occupied->decoration};
    } else {
        tile->AddComponent<SlotRoad>();
        tile->AddComponent<SlotNPC>();
    }
    tile->AddComponent<Tile>();
    return tile;
}

namespace {

std::vector<TilePrefab> Prefabs(const std::vector<TileLook>& looks, float size, TileKind kind,
                                const TileLook* occupied) {
    std::vector<TilePrefab> prefabs;
    for (const TileLook& look : looks)
        prefabs.push_back([look, size, kind, occupied](Transform* parent) {
            return BuildTile(parent, look, size, kind, occupied);
        });
    return prefabs;
}

}  // namespace

void ApplyTileSet(MapCreator& creator, MapCreatorController& controller, const MapTileSet& set) {
    const float size = set.tileSize;
    creator.angle = set.angle;
    creator.offset = set.offset;
    creator.variantChance = set.variantChance;
    TileLook start = set.start;
    creator.trackStart = [start, size](Transform* parent) {
        return BuildTile(parent, start, size, TileKind::Start, nullptr);
    };
    creator.roadStraight = Prefabs(set.roadStraight, size, TileKind::Road, nullptr);
    creator.roadTurnL = Prefabs(set.roadTurnL, size, TileKind::Road, nullptr);
    creator.roadTurnR = Prefabs(set.roadTurnR, size, TileKind::Road, nullptr);
    creator.closeTile = Prefabs(set.closeTile, size, TileKind::Ground, &set.occupied);
    creator.farTile = Prefabs(set.farTile, size, TileKind::Ground, &set.occupied);
    controller.mapCreator = &creator;
    controller.drafts.clear();
    for (const auto& draft : set.drafts)
        if (draft) controller.drafts.push_back(draft.get());
    controller.index = set.draftIndex;
}

LevelMap BuildLevelMap(Scene& scene, const MapTileSet& set, int draftIndex) {
    ActivationBatch batch;
    LevelMap map;
    map.creatorObject = scene.CreateObject("MapCreator");
    map.creator = map.creatorObject->AddComponent<MapCreator>();
    map.creatorController = map.creatorObject->AddComponent<MapCreatorController>();
    map.mapObject = scene.CreateObject("Map");
    map.mapController = map.mapObject->AddComponent<MapController>();
    map.tilesObject = scene.CreateObject("Tiles", &map.mapObject->transform());
    map.tilesObject->AddComponent<TileGrid>();
    map.tileManager = map.tilesObject->AddComponent<TileManager>();
    ApplyTileSet(*map.creator, *map.creatorController, set);
    if (draftIndex >= 0) map.creatorController->index = draftIndex;
    map.creator->parent = &map.tilesObject->transform();
    return map;
}

bool MapBounds(const LevelMap& map, Vector3& min, Vector3& max) {
    if (!map.tilesObject) return false;
    bool any = false;
    for (Transform* child : map.tilesObject->transform().children()) {
        auto* r = child->GetComponent<IsoTileRenderer>();
        if (!r) continue;
        const Vector3 p = child->position();
        const float h = r->size / 2;
        const Vector3 lo{p.x - h, p.y - r->height, p.z - h}, hi{p.x + h, p.y, p.z + h};
        if (!any) {
            min = lo, max = hi, any = true;
            continue;
        }
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
    }
    return any;
}

MovementController* AddMovement(GameObject& character, MovementSettings* settings) {
    auto* movement = character.AddComponent<MovementController>();
    movement->settings = settings;
    return movement;
}

}  // namespace lw::MapPrefabs
