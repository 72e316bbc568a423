/*
 * Builds small maps and checks what the map controller answers about them: the order of the road
 * and its wrapping cursor, slot lookup by type, which tiles lie within a masked square, and how
 * tiles and fog move when a part of the map is revealed. A draft goes through the MapScene
 * objects, and answers are compared with the creator's road or the tile grid. Cells of the tile
 * grid are derived from world positions through WorldToCell, not copied from the draft. Build must
 * run before a test reads built, whose pointers start as null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "build/AffectionRadius.h"
#include "engine/render/ParticleEmitter.h"
#include "map/FogOfWarController.h"
#include "map/MapTestSupport.h"

namespace lw {
namespace {

using test::DraftFromCells;

class MapControllerTest : public ::testing::Test {
protected:
    void Build(std::unique_ptr<MapDraft> d) {
        draft = std::move(d);
        built.Build(engine, draft.get());
    }
    // The 3 by 3 ring: eight road tiles around one ground tile.
    void BuildRing() { Build(DraftFromCells(3, 3, test::Ring3(), {1, 0}, Direction::right)); }

    Tile* TileAtCell(Vector2Int cell) const {
        const TileData* d = built.grid->GetTile(cell);
        return d ? d->tile.get() : nullptr;
    }
    // Keeps the order of the input, which lets a test compare whole lists; the tiles must not be
    // null.
    std::vector<Vector2Int> Cells(const std::vector<Tile*>& tiles) const {
        std::vector<Vector2Int> cells;
        for (Tile* t : tiles) cells.push_back(built.grid->WorldToCell(t->transform().position()));
        return cells;
    }

    Engine engine;
    std::unique_ptr<MapDraft> draft;
    test::MapScene built;
};

TEST_F(MapControllerTest, TheRoadIsCollectedInWalkingOrderAndTheCursorWraps) {
    BuildRing();
    MapController& map = *built.map;
    ASSERT_EQ(map.road.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(&map.road[i]->gameObject(), built.creator->road[i].tile.get()) << i;
    EXPECT_EQ(map.CurrentTile(), 0);
    EXPECT_EQ(map.GetCurrentTile(), map.road[0].get());

    // GetNext steps first and then returns, so from cursor 0 the first call gives entry 1 and the
    // seventh gives entry 7.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(map.GetNext(), &map.road[static_cast<size_t>(i)]->transform());
    EXPECT_EQ(map.CurrentTile(), 7);
    EXPECT_EQ(map.GetNextTile(), map.road[0].get());
    EXPECT_EQ(map.CurrentTile(), 7);  // asking does not move the cursor
    EXPECT_EQ(map.GetNext(), &map.road[0]->transform());
    EXPECT_EQ(map.CurrentTile(), 0);
    EXPECT_EQ(map.GetNextTile(), map.road[1].get());
}

TEST_F(MapControllerTest, FindRoadSkipsInactiveRoadTiles) {
    BuildRing();
    built.map->road[3]->gameObject().SetActive(false);
    built.map->FindRoad();
    EXPECT_EQ(built.map->road.size(), 7u);
}

// Adds nothing to its base, so only the type differs: a lookup by dynamic_cast would take it for a
// SlotNPC, one by exact type does not.
class SlotNPCVariant : public SlotNPC {};

TEST_F(MapControllerTest, GetSlotWantsTheExactType) {
    BuildRing();
    Tile* road = built.map->road[1].get();
    Tile* ground = TileAtCell(built.grid->WorldToCell(test::WorldOfCell({1, 1})));
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(road->GetSlot<SlotNPC>(), nullptr);
    EXPECT_NE(road->GetSlot<SlotRoad>(), nullptr);
    EXPECT_EQ(road->GetSlot<SlotNPC>()->tile, road);
    EXPECT_EQ(ground->GetSlot<SlotNPC>(), nullptr);

    // A tile whose only enemy slot is a subclass has no SlotNPC.
    GameObject* odd = GameObject::Create("Odd");
    odd->AddComponent<SlotNPCVariant>();
    Tile* t = odd->AddComponent<Tile>();
    EXPECT_EQ(t->slots.size(), 1u);
    EXPECT_EQ(t->GetSlot<SlotNPC>(), nullptr);
    EXPECT_NE(t->GetSlot<SlotNPCVariant>(), nullptr);
}

// An empty mask stands for a full one of size * size cells; a mask that is passed in is taken as
// it is, so the caller gives it that many entries.
AffectionRadius Radius(int size, std::vector<bool> mask = {}) {
    AffectionRadius r;
    r.sizeXY = size;
    r.maskList = mask.empty() ? std::vector<bool>(static_cast<size_t>(size * size), true) : std::move(mask);
    return r;
}

TEST_F(MapControllerTest, RadiusQueriesStopAtTheMapEdge) {
    // A 5 by 5 map, every cell a tile.
    std::vector<Vector2Int> ring;
    // Shifted by one, the ring leaves a border of ground one cell wide; it lies symmetrically, so
    // the generator's mirroring of rows leaves it in place.
    for (Vector2Int c : test::Ring3()) ring.push_back({c.x + 1, c.y + 1});
    Build(DraftFromCells(5, 5, ring, {2, 1}, Direction::right));
    ASSERT_EQ(built.grid->tileCount(), 25);

    // The tile grid's cells: find the corner, an edge middle and the centre of the map.
    std::vector<Vector2Int> cells;
    for (Transform* c : built.creator->parent->children())
        cells.push_back(built.grid->WorldToCell(c->position()));
    Vector2Int lo = cells[0], hi = cells[0];
    for (Vector2Int c : cells)
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)}, hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    ASSERT_EQ(hi.x - lo.x, 4);
    ASSERT_EQ(hi.y - lo.y, 4);
    const Vector2Int corner = lo, edge{lo.x + 2, lo.y}, centre{lo.x + 2, lo.y + 2};

    struct Case {
        const char* what;
        AffectionRadius radius;
        Vector2Int at;
        size_t count;
    };
    std::vector<bool> noCentre(9, true);
    // Index 4 is x 1, y 1 of the 3 by 3 block, its centre, because 1 * 3 + 1 = 4.
    noCentre[4] = false;
    // The counts come from clipping the block to the map. Size 3 reaches one cell each way, which
    // leaves 2 * 2 = 4 at a corner and 3 * 2 = 6 at an edge; size 5 at a corner leaves 3 * 3 = 9.
    // Size 2 covers the offsets -1 and 0, so the low corner keeps one tile and the high corner all
    // four.
    const Case cases[] = {
        {"size 1 is the tile itself", Radius(1), corner, 1},
        {"size 3 in the middle", Radius(3), centre, 9},
        {"size 3 at an edge", Radius(3), edge, 6},
        {"size 3 at a corner", Radius(3), corner, 4},
        {"size 5 at a corner", Radius(5), corner, 9},
        {"size 5 in the middle covers the map", Radius(5), centre, 25},
        {"size 3 without its centre", Radius(3, noCentre), centre, 8},
        {"an even size reaches one less above: at the corner only the tile", Radius(2), corner, 1},
        {"an even size from the far corner", Radius(2), hi, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tile* tile = TileAtCell(c.at);
        ASSERT_NE(tile, nullptr);
        std::vector<Tile*> found = built.map->GetTilesByRadius(tile, &c.radius);
        EXPECT_EQ(found.size(), c.count);
        for (Vector2Int cell : Cells(found)) {
            EXPECT_LE(std::abs(cell.x - c.at.x), c.radius.sizeXY / 2);
            EXPECT_LE(std::abs(cell.y - c.at.y), c.radius.sizeXY / 2);
        }
    }

    // The block is read x fastest, then y, from the lower corner: mask index 1 is the cell below.
    std::vector<bool> one(9, false);
    one[1] = true;
    AffectionRadius below = Radius(3, one);
    EXPECT_EQ(Cells(built.map->GetTilesByRadius(TileAtCell(centre), &below)),
              (std::vector<Vector2Int>{{centre.x, centre.y - 1}}));
    std::vector<bool> three(9, false);
    // Index 3 is x 0, y 1 of the block; less the centre (1, 1) that is the offset (-1, 0).
    three[3] = true;
    AffectionRadius left = Radius(3, three);
    EXPECT_EQ(Cells(built.map->GetTilesByRadius(TileAtCell(centre), &left)),
              (std::vector<Vector2Int>{{centre.x - 1, centre.y}}));
}

TEST_F(MapControllerTest, RadiusQueriesForASlotKeepOnlyTilesThatHaveIt) {
    std::vector<Vector2Int> ring;
    for (Vector2Int c : test::Ring3()) ring.push_back({c.x + 1, c.y + 1});
    Build(DraftFromCells(5, 5, ring, {2, 1}, Direction::right));
    AffectionRadius all = Radius(3);
    Tile* middle = TileAtCell(built.grid->WorldToCell(test::WorldOfCell({2, 2})));
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(built.map->GetTilesByRadius(middle, &all).size(), 9u);
    // The typed query returns the slots themselves, not the tiles, and passes over a tile that
    // lacks one: 9 tiles less the ground in the middle make 8.
    std::vector<SlotNPC*> slots = built.map->GetTilesByRadius<SlotNPC>(middle, &all);
    EXPECT_EQ(slots.size(), 8u);  // the ring, not the ground in the middle
    for (SlotNPC* s : slots) EXPECT_NE(s->tile->GetSlot<SlotRoad>(), nullptr);
}

TEST_F(MapControllerTest, RevealingAPartRaisesItsTilesAndSinksItsFog) {
    BuildRing();
    GameObject* fogObject = GameObject::Create("Fog");
    fogObject->transform().SetLocalPosition({0, 1, 0});
    auto* fog = fogObject->AddComponent<ParticleEmitter>();
    fog->Play();
    std::vector<Ref<Transform>> part;
    for (int i = 0; i < 3; ++i) part.emplace_back(&built.map->road[static_cast<size_t>(i)]->transform());
    for (bool animate : {false, true}) {
        SCOPED_TRACE(animate);
        // The second round starts from what the first one changed: the fog had sunk and stopped,
        // so it is raised and played again.
        fogObject->transform().SetLocalPosition({0, 1, 0});
        fog->Play();
        for (auto& t : part) t->SetPosition({t->position().x, 0, t->position().z});
        auto* fow = GameObject::Create("FogOfWar")->AddComponent<FogOfWarController>();
        fow->parts = {part};
        fow->fogs = {Ref<ParticleEmitter>(fog)};
        fow->depth = -10;
        fow->maxDelay = 0.5f;
        fow->moveTime = {0.2f, 0.4f};
        fow->fogDepth = -4;
        fow->fogMoveTime = 2;
        fow->animateTiles = animate;
        // One frame lets Start run. With animateTiles the part is then at depth, so its tiles wait
        // at -10; without it they stay at 0.
        engine.RunFrames(1);  // Start
        for (auto& t : part) EXPECT_FLOAT_EQ(t->position().y, animate ? -10.0f : 0.0f);
        fow->ShowMapPart(0);
        engine.RunSeconds(1.0);  // past maxDelay + moveTime.y; the fog sinks for 2 s
        for (auto& t : part) EXPECT_NEAR(t->position().y, 0.0f, 1e-4);
        EXPECT_FALSE(fog->isEmitting());
        EXPECT_GT(fogObject->transform().localPosition().y, -4.0f);
        // In all 2.1 s have now passed, more than the 2 s of fogMoveTime. The fog ends at -4
        // itself, not 4 below its start at 1, which would be -3.
        engine.RunSeconds(1.1);
        EXPECT_NEAR(fogObject->transform().localPosition().y, -4.0f, 1e-4);
    }
}

}  // namespace
}  // namespace lw
