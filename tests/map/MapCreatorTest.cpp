/*
 * Runs the map creator on small drafts and checks the tiles it puts under a parent transform:
 * which template a cell gets, where the tile stands, which way it faces and in what order the road
 * is walked. The templates are named after their role, so a tile's object name tells which one was
 * chosen. A test makes a draft, calls Generate and reads back the creator's road, its map or the
 * parent's children; another Generate with a draft replaces the earlier tiles. The last test goes
 * through MapCreatorController, which picks the draft.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "map/DirectionUtil.h"
#include "map/MapCreatorController.h"
#include "map/MapTestSupport.h"
#include "util/Random.h"

namespace lw {
namespace {

using test::DraftFromCells;
using test::DraftFromRows;
using test::Near;
using test::WorldOfCell;

// A creator with named tile templates under a parent at the origin, outside any scene builder.
class MapCreatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random choices of variants and drafts the same on each run.
        Random::InitState(7);
        engine.scenes().LoadScene(-1);
        GameObject* root = GameObject::Create("Creator");
        creator = root->AddComponent<MapCreator>();
        parent = &GameObject::Create("Tiles")->transform();
        creator->parent = parent;
        test::GiveNamedTiles(*creator);
    }
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (Transform* c : parent->children()) names.push_back(c->gameObject().name());
        return names;
    }

    Engine engine;
    MapCreator* creator = nullptr;
    Transform* parent = nullptr;
};

TEST_F(MapCreatorTest, TheThreeByThreeRingIsWalkedFromTheStartWithTurnsAtTheCorners) {
    auto draft = DraftFromCells(3, 3, test::Ring3(), {1, 0}, Direction::right);
    creator->Generate(draft.get());

    const std::vector<Vector2Int> cells = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
    // Entry i is the way out of cell i, not the way in: the corner (2, 0) is entered going right
    // and left going up, hence up in second place and a TurnL.
    const std::vector<Direction> dirs = {Direction::right, Direction::up,   Direction::up,
                                         Direction::left,  Direction::left, Direction::down,
                                         Direction::down,  Direction::right};
    const std::vector<std::string> names = {"Start",    "TurnL", "Straight", "TurnL",
                                            "Straight", "TurnL", "Straight", "TurnL"};
    ASSERT_EQ(creator->road.size(), 8u);
    ASSERT_EQ(parent->childCount(), 9);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        GameObject* tile = creator->road[i].tile.get();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(creator->road[i].direction, dirs[i]);
        EXPECT_EQ(tile->name(), names[i]);
        // The road comes first among the children, in walking order.
        EXPECT_EQ(parent->GetChild(static_cast<int>(i)), &tile->transform());
        EXPECT_TRUE(Near(tile->transform().position(), WorldOfCell(cells[i])));
        // Each road tile faces the way the hero leaves it, in the world as on the grid.
        Vector2Int step = DirectionUtil::Step(dirs[i]);
        // WorldOfCell adds no offset, so it turns a step into a world direction too: right is (1,
        // 0) and becomes +z.
        EXPECT_TRUE(Near(tile->transform().forward(), WorldOfCell(step)));
    }
    EXPECT_EQ(parent->GetChild(8)->gameObject().name(), "Close0");
    EXPECT_TRUE(Near(parent->GetChild(8)->position(), WorldOfCell({1, 1})));
    // The quarter turn between grid and world shows in the tiles; the parent itself still faces
    // forward afterwards.
    EXPECT_TRUE(Near(parent->rotation() * Vector3::Forward(), Vector3::Forward()));
}

TEST_F(MapCreatorTest, TheStartDirectionDecidesWhichWayRoundAndSoWhichTurnTiles) {
    struct Case {
        Vector2Int start;
        Direction dir;
        int turnsL, turnsR;
    };
    // Counter-clockwise on the grid (y up) bends left at every corner, clockwise right.
    for (const Case& c : {Case{{1, 0}, Direction::right, 4, 0}, Case{{1, 2}, Direction::left, 4, 0},
                          Case{{1, 0}, Direction::left, 0, 4}, Case{{2, 1}, Direction::down, 0, 4}}) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        auto draft = DraftFromCells(3, 3, test::Ring3(), c.start, c.dir);
        creator->Generate(draft.get());
        ASSERT_EQ(creator->road.size(), 8u);
        int turnsL = 0, turnsR = 0;
        for (const auto& e : creator->road) {
            turnsL += e.tile->name() == "TurnL";
            turnsR += e.tile->name() == "TurnR";
        }
        EXPECT_EQ(turnsL, c.turnsL);
        EXPECT_EQ(turnsR, c.turnsR);
        EXPECT_EQ(creator->road[0].tile->name(), "Start");
    }
}

// Which of the two ways round the hero goes follows from the start direction alone.
TEST_F(MapCreatorTest, AClockwiseLoopTurnsRightAtEveryCorner) {
    // The S is in the fourth row of six, so it is cell (1, 2) counted from the bottom. Going up,
    // the road passes (1, 3) and leaves the corner (1, 4) to the right, which is the first TurnR,
    // in third place.
    auto draft = DraftFromRows({".+++.", "+###+", "+#+#+", "+S+#+", "+###+", ".+++."}, Direction::up);
    creator->Generate(draft.get());
    ASSERT_EQ(creator->road.size(), 10u);
    std::vector<std::string> names;
    for (const auto& e : creator->road) names.push_back(e.tile->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Straight", "TurnR", "Straight", "TurnR", "Straight",
                                               "Straight", "TurnR", "Straight", "TurnR"}));
}

TEST_F(MapCreatorTest, TheGridIsMirroredAndTheStartNamesACellOfTheMirroredGrid) {
    // Authoring grid 3 wide, 4 tall: a ring in rows y 0..2, plain ground in row 3.
    const std::vector<Vector2Int> ring = test::Ring3();
    // In the authoring grid (1, 1) is the ground inside the ring, so this start is valid only when
    // it is read in the mirrored grid.
    auto draft = DraftFromCells(3, 4, ring, {1, 1}, Direction::right);
    creator->Generate(draft.get());
    // Mirrored, the ring occupies rows 1..3, so (1, 1) is its bottom middle: a road cell.
    ASSERT_EQ(creator->road.size(), 8u);
    // Mirroring sends (x, y) to (x, 3 - y): authoring rows 0, 1, 2 become 3, 2, 1, which leaves
    // row 0 for the ground.
    for (Vector2Int c : ring) EXPECT_TRUE(creator->map[c.x][3 - c.y]) << c.x << "," << c.y;
    for (int x = 0; x < 3; ++x) EXPECT_FALSE(creator->map[x][0]);
    EXPECT_TRUE(Near(creator->road[0].tile->transform().position(), WorldOfCell({1, 1})));

    // (1, 0) is road in the authoring grid but ground once mirrored: the earlier map is cleared and
    // nothing is built.
    LogCapture log;
    draft->trackStartPos = {1, 0};
    creator->Generate(draft.get());
    EXPECT_TRUE(log.Contains("Wrong Fireplace Position"));
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(MapCreatorTest, NoDraftLeavesTheOldMapStanding) {
    auto draft = DraftFromCells(3, 3, test::Ring3(), {1, 0}, Direction::right);
    creator->Generate(draft.get());
    ASSERT_EQ(parent->childCount(), 9);
    // Captured only from here, so the count covers the second call alone. A null draft is noticed
    // before the old tiles are cleared, unlike a wrong start, which leaves none.
    LogCapture log;
    creator->Generate(nullptr);
    EXPECT_EQ(log.Count("No Draft"), 1);
    EXPECT_EQ(parent->childCount(), 9);
}

TEST_F(MapCreatorTest, AnOverriddenStartReplacesTheDrafts) {
    auto draft = DraftFromCells(3, 3, test::Ring3(), {1, 0}, Direction::right);
    // The draft's own start would leave entry 1, the corner (2, 0), going up, so the check on
    // road[1] tells the two starts apart; both run counter-clockwise over the same eight cells.
    creator->overrideTrackStart = true;
    creator->trackStartPos = {0, 1};
    creator->trackStartDirection = Direction::down;
    creator->Generate(draft.get());
    ASSERT_EQ(creator->road.size(), 8u);
    EXPECT_EQ(creator->road[0].tile->name(), "Start");
    EXPECT_TRUE(Near(creator->road[0].tile->transform().position(), WorldOfCell({0, 1})));
    EXPECT_EQ(creator->road[1].direction, Direction::right);  // (0, 0) is left heading right
}

TEST_F(MapCreatorTest, GroundNextToTheRoadIsCloseAndDiagonalOnlyIsFar) {
    // 5 by 5 with the ring in the middle 3 by 3.
    std::vector<Vector2Int> ring;
    for (Vector2Int c : test::Ring3()) ring.push_back({c.x + 1, c.y + 1});
    auto draft = DraftFromCells(5, 5, ring, {2, 1}, Direction::right);
    creator->Generate(draft.get());
    auto nameAt = [&](Vector2Int cell) -> std::string {
        for (Transform* c : parent->children())
            if (Near(c->position(), WorldOfCell(cell))) return c->gameObject().name();
        return "none";
    };
    EXPECT_EQ(nameAt({0, 0}), "Far0");  // only (1, 1) diagonally
    EXPECT_EQ(nameAt({4, 4}), "Far0");
    EXPECT_EQ(nameAt({0, 1}), "Close0");
    EXPECT_EQ(nameAt({2, 0}), "Close0");
    EXPECT_EQ(nameAt({2, 2}), "Close0");  // the middle, inside the ring
}

TEST_F(MapCreatorTest, VariantChanceZeroKeepsThePlainTileAndOneAlwaysDrawsAVariant) {
    // Replaces the templates from SetUp with three of each ground kind: index 0 is the plain tile,
    // 1 and 2 are its variants.
    test::GiveNamedTiles(*creator, 3);
    std::vector<Vector2Int> ring;
    // In the middle of 9 by 9 the ring has 13 close cells (12 outside, 1 inside) and 60 far ones,
    // which gives both variants of each kind many chances to turn up.
    for (Vector2Int c : test::Ring3()) ring.push_back({c.x + 3, c.y + 3});
    auto draft = DraftFromCells(9, 9, ring, {4, 3}, Direction::right);

    for (float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        creator->variantChance = chance;
        creator->Generate(draft.get());
        std::multiset<std::string> ground;
        for (Transform* c : parent->children())
            if (c->gameObject().name().rfind("Close", 0) == 0 || c->gameObject().name().rfind("Far", 0) == 0)
                ground.insert(c->gameObject().name());
        ASSERT_EQ(ground.size(), 81u - 8u);
        if (chance == 0) {
            EXPECT_EQ(ground.count("Close0") + ground.count("Far0"), ground.size());
        } else {
            EXPECT_EQ(ground.count("Close0") + ground.count("Far0"), 0u);
            EXPECT_GT(ground.count("Close1"), 0u);
            EXPECT_GT(ground.count("Close2"), 0u);
            EXPECT_GT(ground.count("Far1"), 0u);
            EXPECT_GT(ground.count("Far2"), 0u);
        }
    }
}

TEST_F(MapCreatorTest, EmptyCellsGetNoTile) {
    // A space marks a cell without a tile. Here the four corners are blank, leaving 8 road and 13
    // ground tiles, 21 in all.
    auto draft = DraftFromRows({" +++ ", "+#S#+", "+#+#+", "+###+", " +++ "}, Direction::right);
    creator->Generate(draft.get());
    EXPECT_EQ(creator->road.size(), 8u);
    EXPECT_EQ(parent->childCount(), 25 - 4);
}

TEST_F(MapCreatorTest, TheControllerBuildsTheChosenDraftOrARandomOne) {
    std::vector<std::unique_ptr<MapDraft>> drafts;
    for (int rows = 3; rows <= 5; ++rows) {
        std::vector<Vector2Int> ring;
        // Two columns of rows cells plus the middle of the first and last row: 2 * rows + 2 gives
        // loops of 8, 10 and 12. As the lengths differ, comparing the road with RoadLength shows
        // that the map was built from the chosen draft.
        for (int y = 0; y < rows; ++y) ring.push_back({0, y}), ring.push_back({2, y});
        ring.push_back({1, 0});
        ring.push_back({1, rows - 1});
        drafts.push_back(DraftFromCells(3, rows, ring, {0, 1}, Direction::down));
    }
    // On an inactive object it does not wake by itself; each Awake below is one level's creation.
    GameObject* holder = GameObject::Create("Pick");
    holder->SetActive(false);
    MapCreatorController& pick = *holder->AddComponent<MapCreatorController>();
    pick.mapCreator = creator;
    for (auto& d : drafts) pick.drafts.push_back(d.get());

    pick.index = 2;
    pick.Awake();
    EXPECT_EQ(creator->draft, drafts[2].get());

    // A negative index asks for a random draft. Forty draws leave little chance that one of the
    // three never comes up, and the seed in SetUp keeps the outcome fixed.
    pick.index = -1;
    std::set<MapDraft*> used;
    for (int i = 0; i < 40; ++i) {
        pick.Awake();
        used.insert(creator->draft);
        EXPECT_EQ(static_cast<int>(creator->road.size()), creator->draft->RoadLength());
    }
    EXPECT_EQ(used.size(), 3u);

    pick.index = 3;  // outside the list: random as well
    pick.Awake();
    // By now used holds all three drafts, so a count of 1 means the pick came from the list.
    EXPECT_EQ(static_cast<int>(used.count(creator->draft)), 1);

    LogCapture log;
    // With an empty list index 0 is outside it and there is nothing to draw from either, so the
    // attempt must end in the log message, not in reading an element.
    pick.drafts.clear();
    pick.index = 0;
    pick.Awake();
    EXPECT_TRUE(log.Contains("No Draft"));
}

}  // namespace
}  // namespace lw
