#pragma once
// Small maps for the map tests: drafts drawn as pictures, plain tile templates whose object names tell
// what the generator chose, and a scene holding the map objects in the order the level builds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "map/MapController.h"
#include "map/MapCreator.h"
#include "map/MapCreatorController.h"
#include "map/MapDraft.h"
#include "map/SlotNPC.h"
#include "map/SlotRoad.h"
#include "map/Tile.h"
#include "map/TileGrid.h"
#include "map/TileManager.h"

namespace lw::test {

inline std::unique_ptr<MapDraft> DraftFromRows(const std::vector<std::string>& rows, Direction start) {
    auto draft = std::make_unique<MapDraft>();
    draft->name = "TestDraft";
    draft->trackStartDirection = start;
    std::string error = draft->ReadRows(rows);
    EXPECT_EQ(error, "");
    return draft;
}

// A draft given cell by cell in the authoring grid, as an editor would store it (x-major list).
inline std::unique_ptr<MapDraft> DraftFromCells(int sizeX, int sizeY, const std::vector<Vector2Int>& road,
                                                Vector2Int start, Direction dir) {
    auto draft = std::make_unique<MapDraft>();
    draft->name = "CellDraft";
    draft->sizeX = sizeX;
    draft->sizeY = sizeY;
    draft->Resize();
    for (Vector2Int c : road) draft->map[c.x][c.y] = true;
    draft->RecalculateList();
    draft->trackStartPos = start;
    draft->trackStartDirection = dir;
    return draft;
}

// The eight border cells of a 3 by 3 grid.
inline std::vector<Vector2Int> Ring3() {
    return {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
}

enum class TestTileKind { Road, Ground };

inline TilePrefab NamedTile(std::string name, TestTileKind kind) {
    return [name, kind](Transform* parent) {
        ActivationBatch batch;
        GameObject* go = GameObject::Create(name, parent);
        if (kind == TestTileKind::Road) {
            go->AddComponent<SlotRoad>();
            go->AddComponent<SlotNPC>();
        }
        go->AddComponent<Tile>();
        return go;
    };
}

// Templates named after their role: Start, Straight, TurnL, TurnR, Close0.., Far0...
inline void GiveNamedTiles(MapCreator& creator, int groundVariants = 1) {
    creator.trackStart = NamedTile("Start", TestTileKind::Road);
    creator.roadStraight = {NamedTile("Straight", TestTileKind::Road)};
    creator.roadTurnL = {NamedTile("TurnL", TestTileKind::Road)};
    creator.roadTurnR = {NamedTile("TurnR", TestTileKind::Road)};
    creator.closeTile.clear();
    creator.farTile.clear();
    for (int i = 0; i < groundVariants; ++i) {
        creator.closeTile.push_back(NamedTile("Close" + std::to_string(i), TestTileKind::Ground));
        creator.farTile.push_back(NamedTile("Far" + std::to_string(i), TestTileKind::Ground));
    }
}

// Where a grid cell ends up in the world once the map is built with the creator's default angle of 90
// and no offset: grid +x along world +z, grid +y along world -x.
inline Vector3 WorldOfCell(Vector2Int c) {
    return {static_cast<float>(-c.y), 0, static_cast<float>(c.x)};
}

inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// The map objects of a level, made in waking order: the creator builds the map first, then the map
// controller and the tile manager read it.
struct MapScene {
    Scene* scene = nullptr;
    MapCreator* creator = nullptr;
    MapController* map = nullptr;
    TileManager* tiles = nullptr;
    TileGrid* grid = nullptr;

    void Build(Engine& engine, MapDraft* draft) { BuildIn(engine.scenes().LoadScene(-1), draft); }
    void BuildIn(Scene* into, MapDraft* draft) {
        scene = into;
        ActivationBatch batch;
        GameObject* c = scene->CreateObject("MapCreator");
        creator = c->AddComponent<MapCreator>();
        GameObject* m = scene->CreateObject("Map");
        map = m->AddComponent<MapController>();
        GameObject* t = scene->CreateObject("Tiles", &m->transform());
        grid = t->AddComponent<TileGrid>();
        tiles = t->AddComponent<TileManager>();
        creator->parent = &t->transform();
        GiveNamedTiles(*creator);
        auto* pick = c->AddComponent<MapCreatorController>();
        pick->mapCreator = creator;
        pick->drafts = {draft};
        pick->index = 0;
    }
};

}  // namespace lw::test
