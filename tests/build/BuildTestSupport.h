#pragma once
// A tiny level for the building tests, laid out by hand on the tile grid (cell = world x, z):
//
//   z=3   F0  F1                      far ground: Far build slots
//   z=2
//   z=1   C0  C1  C2                  ground beside the road: Close build slots
//   z=0   R0  R1  R2  R3  R4  R5      the road in walking order; R0 also has a Road build slot
//
// With spawners, every road tile also carries a SlotSpawner and affected ground (SlotAffected). The player
// loop is there but switched off: tests set its counters and raise its signals themselves, in the order the
// loop does.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "build/AutoBuildManager.h"
#include "build/Build.h"
#include "build/BuildFactory.h"
#include "build/BuildPrefab.h"
#include "build/SlotAffected.h"
#include "build/SlotBuild.h"
#include "build/SlotSpawner.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "map/MapController.h"
#include "map/PlayerLoopController.h"
#include "map/SlotNPC.h"
#include "map/SlotRoad.h"
#include "map/Tile.h"
#include "map/TileGrid.h"
#include "map/TileManager.h"

namespace lw::test {

inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Building templates made in code, registered with the engine's pool under their names.
struct TestBuilds {
    std::vector<std::unique_ptr<BuildPrefab>> prefabs;

    BuildPrefab* Make(const std::string& name, BuildPlaceType type) {
        auto p = std::make_unique<BuildPrefab>();
        p->name = name;
        p->placeType = type;
        BuildFactory::Register(*p);
        prefabs.push_back(std::move(p));
        return prefabs.back().get();
    }
};

struct TinyLevel {
    TestBuilds builds;  // first in, last out: the pool's builders and the buildings point at these
    Engine engine;
    Scene* scene = nullptr;
    MapController* map = nullptr;
    PlayerLoopController* plc = nullptr;
    std::vector<Tile*> road;
    std::vector<SlotSpawner*> spawners;
    std::vector<SlotAffected*> affected;
    SlotBuild* roadSlot = nullptr;
    std::vector<SlotBuild*> close;
    std::vector<SlotBuild*> far;

    explicit TinyLevel(bool withSpawners = false) {
        scene = engine.scenes().LoadScene(-1);
        ActivationBatch batch;
        GameObject* grid = scene->CreateObject("Tiles");
        grid->AddComponent<TileGrid>();
        grid->AddComponent<TileManager>();
        for (int x = 0; x < 6; ++x) {
            GameObject* t = MakeTile(grid, "R" + std::to_string(x), x, 0);
            t->AddComponent<SlotRoad>();
            t->AddComponent<SlotNPC>();
            if (withSpawners) {
                spawners.push_back(t->AddComponent<SlotSpawner>());
                affected.push_back(t->AddComponent<SlotAffected>());
            }
            if (x == 0) roadSlot = AddSlot(t, BuildPlaceType::Road);
            road.push_back(t->AddComponent<Tile>());
        }
        for (int x = 0; x < 3; ++x) {
            GameObject* t = MakeTile(grid, "C" + std::to_string(x), x, 1);
            close.push_back(AddSlot(t, BuildPlaceType::Close));
            t->AddComponent<Tile>();
        }
        for (int x = 0; x < 2; ++x) {
            GameObject* t = MakeTile(grid, "F" + std::to_string(x), x, 3);
            far.push_back(AddSlot(t, BuildPlaceType::Far));
            t->AddComponent<Tile>();
        }
        map = scene->CreateObject("Map")->AddComponent<MapController>();
        for (Tile* t : road) map->road.emplace_back(t);
        plc = scene->CreateObject("PlayerLoop")->AddComponent<PlayerLoopController>();
        plc->SetEnabled(false);
        plc->tileTotal = static_cast<int>(road.size());
    }
    ~TinyLevel() {
        PlayerLoopController::onLoop.RemoveAll();
        PlayerLoopController::onNewTile.RemoveAll();
    }

    // One loop as the player loop plays it: onLoop, then each tile reached with the counter one higher.
    // The first loop starts by reaching the start tile (counter 1); every loop ends on the start tile
    // with the counter one past the road, after which it reads 1 again and the next loop begins. So in
    // later loops the counter runs from 2 to tileTotal + 1.
    void PlayLoop(int loop) {
        plc->loopCount = loop;
        PlayerLoopController::onLoop.Invoke(loop);
        for (int count = loop == 0 ? 1 : 2; count <= plc->tileTotal + 1; ++count) {
            plc->tileCount = count;
            PlayerLoopController::onNewTile.Invoke(road[static_cast<size_t>((count - 1) % plc->tileTotal)]);
        }
        plc->tileCount = 1;
    }

    std::vector<SlotBuild*> AllSlots() const {
        std::vector<SlotBuild*> all{roadSlot};
        all.insert(all.end(), close.begin(), close.end());
        all.insert(all.end(), far.begin(), far.end());
        return all;
    }

private:
    static GameObject* MakeTile(GameObject* grid, const std::string& name, int x, int z) {
        GameObject* t = GameObject::Create(name, &grid->transform());
        t->transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
        return t;
    }
    static SlotBuild* AddSlot(GameObject* tile, BuildPlaceType type) {
        auto* slot = tile->AddComponent<SlotBuild>();
        slot->placeType = type;
        return slot;
    }
};

}  // namespace lw::test
