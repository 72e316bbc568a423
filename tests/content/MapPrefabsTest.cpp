/*
 * Builds level maps straight from the asset files, without booting the game, and checks the tiles
 * that come out. The fixture fills its own asset database, each test takes a tile set from it, and
 * MapPrefabs turns one draft of that set into tiles in an empty scene. One test walks the road and
 * the tile grid of the drafts of both locations, the other sets a building on the ground tiles and
 * looks at their colour.
 */
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>

#include "content/MapPrefabs.h"
#include "content/MapTileSet.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/IsoTileRenderer.h"
#include "engine/scene/Scene.h"
#include "map/MapController.h"
#include "map/MapCreator.h"
#include "map/MovementSettings.h"
#include "map/PlayerLoopSettings.h"
#include "map/SlotGroundSwaper.h"
#include "map/SlotNPC.h"
#include "map/SlotRoad.h"
#include "map/TileManager.h"

namespace lw {
namespace {

class MapPrefabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No GameApp runs here to register asset types, so the fixture registers the ones these
        // directories need before it loads them.
        db.RegisterType<MapDraft>("MapDraft");
        db.RegisterType<MapTileSet>("MapTileSet");
        db.RegisterType<MovementSettings>("MovementSettings");
        db.RegisterType<PlayerLoopSettings>("PlayerLoopSettings");
        const std::filesystem::path assets = lw::test::AssetsDir();
        ASSERT_TRUE(db.LoadDirectory(assets / "maps"));
        AssetLoadResult r = db.LoadDirectory(assets / "map");
        ASSERT_TRUE(r.ok) << r.error;
    }
    AssetDatabase db;
};

// Every draft of both locations builds into a level map: the road in walking order under the map
// controller, the fireplace first, every tile filed in the tile grid.
TEST_F(MapPrefabsTest, EveryDraftOfEveryLocationBuildsAWalkableMap) {
    for (const char* location : {"VerdantVale", "AshenReach"}) {
        const MapTileSet* set = db.Find<MapTileSet>(location);
        ASSERT_NE(set, nullptr);
        for (size_t i = 0; i < set->drafts.size(); ++i) {
            const MapDraft* draft = set->drafts[i].get();
            SCOPED_TRACE(draft->name);
            // Each draft gets its own engine and scene, gone at the end of the pass, so the tile
            // counts below belong to this draft alone.
            Engine engine;
            Scene* scene = engine.scenes().LoadScene(-1);
            LevelMap map = MapPrefabs::BuildLevelMap(*scene, *set, static_cast<int>(i));
            EXPECT_EQ(map.creator->draft, draft);

            MapController& road = *map.mapController;
            ASSERT_EQ(static_cast<int>(road.road.size()), draft->RoadLength());
            Tile* start = road.road[0].get();
            EXPECT_EQ(start->gameObject().name(), set->start.name);
            EXPECT_EQ(start->GetComponent<IsoTileRenderer>()->decoration, "campfire");
            // A true entry in emptyList is a cell without a tile. A draft with no list at all has
            // a tile in every cell, so a 5 by 4 draft then counts 20.
            int cells = 0;
            for (bool none : draft->emptyList) cells += !none;
            if (draft->emptyList.empty()) cells = draft->sizeX * draft->sizeY;
            EXPECT_EQ(map.tilesObject->transform().childCount(), cells);
            EXPECT_EQ(TileManager::tilemap->tileCount(), cells);
            // Consecutive road tiles are neighbours, the last one next to the start again.
            for (size_t k = 0; k < road.road.size(); ++k) {
                // The modulo closes the ring: on a road of 12 tiles, the tile at index 11 is
                // compared with the one at index 0.
                Vector3 a = road.road[k]->transform().position();
                Vector3 b = road.road[(k + 1) % road.road.size()]->transform().position();
                EXPECT_NEAR(Vector3::Distance(a, b), 1.0f, 1e-4f) << k;
                EXPECT_NE(road.road[k]->GetSlot<SlotNPC>(), nullptr);
            }
            Vector3 lo, hi;
            ASSERT_TRUE(MapPrefabs::MapBounds(map, lo, hi));
            // Only the ground plane counts, so height is left out. For a 5 by 4 draft the area
            // must lie within 2 of 20.
            EXPECT_NEAR((hi.x - lo.x) * (hi.z - lo.z), static_cast<float>(draft->sizeX * draft->sizeY), 2.0f);
        }
    }
}

TEST_F(MapPrefabsTest, GroundTilesChangeTheirLookWhenABuildingIsSet) {
    const MapTileSet* set = db.Find<MapTileSet>("AshenReach");
    ASSERT_NE(set, nullptr);
    Engine engine;
    Scene* scene = engine.scenes().LoadScene(-1);
    LevelMap map = MapPrefabs::BuildLevelMap(*scene, *set, 0);
    int ground = 0;
    for (Transform* child : map.tilesObject->transform().children()) {
        auto* swaper = child->GetComponent<SlotGroundSwaper>();
        // Comparing the two conditions demands exactly one of the two components on every tile: a
        // road tile has no swaper, and a tile without a road slot must have one.
        EXPECT_EQ(swaper == nullptr, child->GetComponent<SlotRoad>() != nullptr)
            << child->gameObject().name();
        if (!swaper) continue;
        ++ground;
        swaper->OnSetBuild();
        EXPECT_EQ(child->GetComponent<IsoTileRenderer>()->topColor, set->occupied.topColor);
    }
    // Without this the test would pass on a map where no tile has a swaper, since the loop would
    // have checked no colour.
    EXPECT_GT(ground, 0);
}

}  // namespace
}  // namespace lw
