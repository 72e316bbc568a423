/*
 * Turns a tile set into functions that build tiles, and sets up the scene objects that use them.
 * ApplyTileSet wraps BuildTile in one closure per look and gives these to the map creator, which
 * can then make tiles under the parent set by BuildLevelMap. Each tile is put together from
 * components according to its kind: ground can be built on, road takes enemies, and the start tile
 * does both. The two measuring functions read the finished tiles back from that same parent, so
 * they have a result only once tiles exist.
 */
#include "content/MapPrefabs.h"

#include <string>

#include "build/CharacterPlaceController.h"
#include "build/HighlighterSimple.h"
#include "build/SlotAffected.h"
#include "build/SlotBuild.h"
#include "build/SlotSpawner.h"
#include "combat/OutOfFightBadge.h"
#include "content/MapTileSet.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/input/Collider.h"
#include "engine/render/IsoTileRenderer.h"
#include "engine/render/WorldBadge.h"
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

namespace {

// The glow of a free building place: a thin bright slab just above the tile's top.
void AddBuildPlace(GameObject* tile, float size, float height, BuildPlaceType type,
                   const TileSlotSettings& slots) {
    // A tile's origin lies at the centre of its top face and its body hangs below. The slab, 0.01
    // thick with its top at 0.012, therefore floats from 0.002 to 0.012 above the tile and does
    // not coincide with its surface.
    GameObject* glow = GameObject::Create("Highlight", &tile->transform());
    glow->transform().SetLocalPosition({0, 0.012f, 0});
    auto* slab = glow->AddComponent<IsoTileRenderer>();
    slab->size = size * 0.82f;
    slab->height = 0.01f;
    slab->topColor = slots.highlight;
    slab->sideColor = slots.highlight;
    glow->SetActive(false);
    auto* highlighter = tile->AddComponent<HighlighterSimple>();
    highlighter->highlightGfx = glow;

    auto* collider = tile->AddComponent<Collider>();
    collider->shape = Collider::Shape::Box;
    // Centred half the height down to match the body: a tile 0.4 high gets a box from -0.4 to 0.
    collider->center = {0, -height / 2, 0};
    collider->size = {size, height, size};
    // Starts off like the glow; the slot holds both and so can switch them.
    collider->SetEnabled(false);

    auto* slot = tile->AddComponent<SlotBuild>();
    slot->placeType = type;
    slot->highlighter = highlighter;
    slot->buildCollider = collider;
}

}  // namespace

// Close and Far tiles become building ground; the other kinds become road. `occupied` matters only
// for ground, and null leaves the swaper's occupied look at its default.
GameObject* BuildTile(Transform* parent, const TileLook& look, float size, TileKind kind,
                      const TileLook* occupied, const TileSlotSettings& slots) {
    // Lives until the return, so adding the components and setting their fields both happen inside
    // the batch.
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
    if (kind == TileKind::Close || kind == TileKind::Far) {
        auto* swaper = tile->AddComponent<SlotGroundSwaper>();
        swaper->mesh = renderer;
        if (occupied)
            swaper->occupiedMesh =
                SlotGroundSwaper::GroundMesh{occupied->topColor, occupied->sideColor, occupied->decoration};
        AddBuildPlace(tile, size, look.height,
                      kind == TileKind::Close ? BuildPlaceType::Close : BuildPlaceType::Far, slots);
        // AddBuildPlace has just added this slot, so it must run before this lookup.
        auto* slot = tile->GetComponent<SlotBuild>();
        slot->onSetBuild.Add([swaper] { swaper->OnSetBuild(); });
    } else {
        tile->AddComponent<SlotRoad>();
        auto* npc = tile->AddComponent<SlotNPC>();
        auto* places = tile->AddComponent<CharacterPlaceController>();
        // The start tile uses its own stand positions if there are some, otherwise those of the
        // ordinary road. Its spawner falls back in the same way.
        const std::vector<Vector3>& stand = kind == TileKind::Start && !slots.startStandPositions.empty()
                                                ? slots.startStandPositions
                                                : slots.standPositions;
        for (size_t i = 0; i < stand.size(); ++i) {
            GameObject* place = GameObject::Create("Place" + std::to_string(i), &tile->transform());
            place->transform().SetLocalPosition(stand[i]);
            places->positions.emplace_back(&place->transform());
        }
        auto* spawner = tile->AddComponent<SlotSpawner>();
        spawner->settings =
            kind == TileKind::Start && slots.startSpawner ? slots.startSpawner : slots.spawner;
        // Each spawned enemy is entered twice: with the places, which have the positions to stand
        // on, and with the NPC slot, which the count sign reads.
        spawner->onSpawn.Add([places, npc](AbstractCharacterController* enemy) {
            places->AddCharacter(enemy);
            npc->AddEnemy(enemy);
        });
        tile->AddComponent<SlotAffected>();
        // A threshold of 0 or less leaves the sign out altogether. Otherwise the badge starts
        // hidden and OutOfFightBadge gets it together with the enemies to count.
        if (slots.countFrom > 0) {
            GameObject* sign = GameObject::Create("EnemyCount", &tile->transform());
            sign->transform().SetLocalPosition({0, 0.75f, 0});
            auto* badge = sign->AddComponent<WorldBadge>();
            badge->fontSize = 30;
            badge->shown = false;
            auto* count = sign->AddComponent<OutOfFightBadge>();
            count->badge = badge;
            count->countOf = npc;
            count->countFrom = slots.countFrom;
        }
        // The start tile is the one road tile that also takes a building, so it carries SlotRoad
        // and SlotBuild together.
        if (kind == TileKind::Start) AddBuildPlace(tile, size, look.height, BuildPlaceType::Road, slots);
    }
    tile->AddComponent<Tile>();
    return tile;
}

namespace {

// The closures copy the look and the slot settings, so those may go away afterwards. `occupied` is
// kept as a pointer and must outlive every closure. An empty list of looks gives an empty list of
// prefabs.
std::vector<TilePrefab> Prefabs(const std::vector<TileLook>& looks, float size, TileKind kind,
                                const TileLook* occupied, const TileSlotSettings& slots) {
    std::vector<TilePrefab> prefabs;
    for (const TileLook& look : looks)
        prefabs.push_back([look, size, kind, occupied, slots](Transform* parent) {
            return BuildTile(parent, look, size, kind, occupied, slots);
        });
    return prefabs;
}

}  // namespace

// Keep `set` alive as long as the creator can build tiles: the ground prefabs point to its
// occupied look, and the controller holds plain pointers to its drafts. The controller also keeps
// the creator's address.
void ApplyTileSet(MapCreator& creator, MapCreatorController& controller, const MapTileSet& set,
                  const TileSlotSettings& slots) {
    const float size = set.tileSize;
    creator.angle = set.angle;
    creator.offset = set.offset;
    creator.variantChance = set.variantChance;
    TileLook start = set.start;
    creator.trackStart = [start, size, slots](Transform* parent) {
        return BuildTile(parent, start, size, TileKind::Start, nullptr, slots);
    };
    creator.roadStraight = Prefabs(set.roadStraight, size, TileKind::Road, nullptr, slots);
    creator.roadTurnL = Prefabs(set.roadTurnL, size, TileKind::Road, nullptr, slots);
    creator.roadTurnR = Prefabs(set.roadTurnR, size, TileKind::Road, nullptr, slots);
    creator.closeTile = Prefabs(set.closeTile, size, TileKind::Close, &set.occupied, slots);
    creator.farTile = Prefabs(set.farTile, size, TileKind::Far, &set.occupied, slots);
    controller.mapCreator = &creator;
    controller.drafts.clear();
    // Null drafts are dropped, so the index counts the remaining ones: from A, null, B, index 1
    // picks B.
    for (const auto& draft : set.drafts)
        if (draft) controller.drafts.push_back(draft.get());
    controller.index = set.draftIndex;
}

LevelMap BuildLevelMap(Scene& scene, const MapTileSet& set, int draftIndex, const TileSlotSettings& slots) {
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
    ApplyTileSet(*map.creator, *map.creatorController, set, slots);
    // Has to follow ApplyTileSet, which writes the set's own index. A negative draftIndex keeps
    // that one.
    if (draftIndex >= 0) map.creatorController->index = draftIndex;
    map.creator->parent = &map.tilesObject->transform();
    return map;
}

// Box around all tiles in world axes; false, with min and max untouched, when there are none. Only
// direct children with a renderer count, so a tile's glow is ignored. A tile of size 1 and height
// 0.4 at (2, 0, 3) spans (1.5, -0.4, 2.5) to (2.5, 0, 3.5).
bool MapBounds(const LevelMap& map, Vector3& min, Vector3& max) {
    if (!map.tilesObject) return false;
    bool any = false;
    for (Transform* child : map.tilesObject->transform().children()) {
        auto* r = child->GetComponent<IsoTileRenderer>();
        if (!r) continue;
        const Vector3 p = child->position();
        const float h = r->size / 2;
        const Vector3 lo{p.x - h, p.y - r->height, p.z - h}, hi{p.x + h, p.y, p.z + h};
        // The first tile sets the box, so whatever the caller had in min and max has no influence.
        if (!any) {
            min = lo, max = hi, any = true;
            continue;
        }
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
    }
    return any;
}

// Measures the map along the right and up axes of `rotation`, relative to the centre of its box,
// which is returned as origin. It projects the corners of each tile instead of those of the whole
// box, because box corners with no tile there would make the extent too large.
bool MapExtentAcross(const LevelMap& map, const Quaternion& rotation, Vector3& origin, Vector2& vmin,
                     Vector2& vmax) {
    Vector3 lo, hi;
    if (!MapBounds(map, lo, hi)) return false;
    origin = (lo + hi) * 0.5f;
    const Vector3 right = rotation * Vector3::Right(), up = rotation * Vector3::Up();
    // Success of MapBounds means at least one tile, so these starting values are always replaced.
    vmin = {1e30f, 1e30f};
    vmax = {-1e30f, -1e30f};
    for (Transform* child : map.tilesObject->transform().children()) {
        auto* r = child->GetComponent<IsoTileRenderer>();
        if (!r) continue;
        const Vector3 p = child->position();
        const float h = r->size / 2;
        // The bits of i pick the corner: 1 for the x side, 2 for the bottom, 4 for the z side. So
        // 5 is the top corner at +h in both x and z.
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner{p.x + ((i & 1) ? h : -h), p.y - ((i & 2) ? r->height : 0),
                                 p.z + ((i & 4) ? h : -h)};
            const Vector2 q{Vector3::Dot(corner - origin, right), Vector3::Dot(corner - origin, up)};
            vmin = {std::min(vmin.x, q.x), std::min(vmin.y, q.y)};
            vmax = {std::max(vmax.x, q.x), std::max(vmax.y, q.y)};
        }
    }
    return true;
}

// Stores the pointer, so characters given the same settings share them.
MovementController* AddMovement(GameObject& character, MovementSettings* settings) {
    auto* movement = character.AddComponent<MovementController>();
    movement->settings = settings;
    return movement;
}

}  // namespace lw::MapPrefabs
