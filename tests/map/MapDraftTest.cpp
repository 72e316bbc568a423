/*
 * Checks how a map draft is read from JSON: the rows of a picture become the grid, the start and
 * the road, and a picture that is not one proper loop fails the load with a message naming the
 * file and the problem. The tests on single pictures load a string into a fresh asset database
 * under a made-up path; the last test loads the game's own asset directories and checks that the
 * tile sets find their drafts. Types are registered with a database before anything is loaded into
 * it.
 */
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <string>
#include <vector>

#include "content/MapTileSet.h"
#include "engine/asset/AssetDatabase.h"
#include "map/MapDraft.h"
#include "map/MapTestSupport.h"
#include "map/MovementSettings.h"
#include "map/PlayerLoopSettings.h"

namespace lw {
namespace {

// The text has no name field: the name comes from the path given to the load, which is why
// Small.json is later found as Small.
std::string DraftJson(const std::vector<std::string>& rows, const std::string& direction = "right") {
    AssetJson j = {{"type", "MapDraft"}, {"trackStartDirection", direction}, {"rows", rows}};
    return j.dump();
}

// Rows and columns in the messages count from 1, with row 1 at the top. Some pictures break more
// than one rule, so the expected message also fixes the order of the checks: in the two loops the
// S sits on a corner too, but the missing connection is reported first.
struct Broken {
    const char* what;
    std::vector<std::string> rows;
    const char* direction;
    const char* message;  // after `<file>: field "rows": `
};

// Every way a picture can fail to be one closed road one tile wide with a proper start.
const Broken kBroken[] = {
    {"no rows", {}, "right", "the picture needs at least one row"},
    {"ragged rows", {"+++", "S##", "++"}, "right", "row 3 has 2 cells and row 1 has 3"},
    {"unknown mark",
     {".+++.", "+S##+", "+#x#+", "+###+", ".+++."},
     "right",
     "row 3, column 3: unknown mark 'x'"},
    {"no start", {"###", "#+#", "###"}, "right", "no start: mark the start tile (the fireplace) with S"},
    {"two starts",
     {"#S#", "#+#", "#S#"},
     "right",
     "more than one start: row 1, column 2 and row 3, column 2"},
    {"start off the road",
     {"...+.", "..+S+", "+..+.", "#+...", ".+..."},
     "right",
     "the start at row 2, column 4 is not on the road"},
    {"road two wide",
     {"S##", "###", "###"},
     "right",
     "row 1, column 2: road cell with 3 road neighbours; the road must be one tile wide"},
    {"dead end",
     {"S##", "#++", "#+."},
     "right",
     "row 1, column 3: the road ends here; it must be one closed loop"},
    {"two loops",
     {"S#.##", "##.##"},
     "right",
     "the road is not one loop: 4 road cells are not connected to the start, the first at row 1, column 4"},
    {"start on a corner",
     {"S##", "#+#", "###"},
     "right",
     "the start at row 1, column 1 must be on a straight stretch of road going right"},
    {"start across its stretch",
     {"#S#", "#+#", "###"},
     "up",
     "the start at row 1, column 2 must be on a straight stretch of road going up"},
    {"beside mark away from the road",
     {"#S#+", "#+#+", "###+", "++++"},
     "right",
     "row 4, column 4: marked + (beside the road) but no road cell is next to it"},
    {"away mark next to the road",
     {"#S#.", "#+#+", "###+", "+++."},
     "right",
     "row 1, column 4: marked . (away from the road) but a road cell is next to it"},
};

TEST(MapDraftLoad, BrokenPicturesFailTheLoadNamingTheFileAndTheCell) {
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.what);
        // A new database for each picture, so that a size of 0 below shows that this failed load
        // left nothing behind.
        AssetDatabase db;
        db.RegisterType<MapDraft>("MapDraft");
        AssetLoadResult result = db.LoadFromString(DraftJson(b.rows, b.direction), "assets/maps/Broken.json");
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(std::string("assets/maps/Broken.json: field \"rows\": ") + b.message),
                  std::string::npos)
            << result.error;
        EXPECT_EQ(db.size(), 0u);
    }
}

TEST(MapDraftLoad, TheStartDirectionIsRequired) {
    AssetDatabase db;
    db.RegisterType<MapDraft>("MapDraft");
    // The picture has its start on a corner, which kBroken expects to fail too, so a failed load
    // alone would not prove the point; the text of the error does.
    AssetLoadResult result = db.LoadFromString(R"({"type": "MapDraft", "rows": ["S##", "#+#", "###"]})",
                                               "assets/maps/NoDirection.json");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(
                  "assets/maps/NoDirection.json: field \"trackStartDirection\": required but missing"),
              std::string::npos)
        << result.error;
}

// The picture's top row is the far edge of the grid, so the start names a cell counted from the bottom,
// while the authoring grid keeps the rows as drawn (the generator mirrors it).
TEST(MapDraftLoad, APictureFillsTheDraftTheGeneratorReads) {
    AssetDatabase db;
    db.RegisterType<MapDraft>("MapDraft");
    const std::vector<std::string> rows = {" .+++. ", ".+###+.", ".+#+#+.", ".+S+#+.", ".+###+.", " .+++. "};
    ASSERT_TRUE(db.LoadFromString(DraftJson(rows, "up"), "assets/maps/Small.json"));
    auto* draft = db.Find<MapDraft>("Small");
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->sizeX, 7);
    EXPECT_EQ(draft->sizeY, 6);
    // The S is in row 3 counted from 0 at the top, so its y from the bottom is 6 - 1 - 3 = 2.
    EXPECT_EQ(draft->trackStartPos, (Vector2Int{2, 2}));
    EXPECT_EQ(draft->trackStartDirection, Direction::up);
    EXPECT_EQ(draft->RoadLength(), 10);
    ASSERT_EQ(draft->mapList.size(), 42u);
    // x-major: cell (x, y) of the authoring grid is entry sizeY * x + y, and y counts picture rows down.
    EXPECT_TRUE(draft->mapList[6 * 2 + 3]);   // the S
    EXPECT_TRUE(draft->mapList[6 * 4 + 1]);   // top right corner of the road
    EXPECT_FALSE(draft->mapList[6 * 3 + 2]);  // the ground inside
    // Indexed [x][y] and true where the picture has a space: two opposite corners are blank, while
    // (1, 0) is a dot, which is ground.
    MapGrid empty = draft->EmptyMap();
    EXPECT_TRUE(empty[0][0]);
    EXPECT_TRUE(empty[6][5]);
    EXPECT_FALSE(empty[1][0]);
    // Written back, the picture is the same.
    EXPECT_EQ(db.ToJson(*draft)["rows"], AssetJson(rows));
}

TEST(MapDraftLoad, TheGamesDraftsAndTileSetsLoad) {
    AssetDatabase db;
    db.RegisterType<MapDraft>("MapDraft");
    db.RegisterType<MapTileSet>("MapTileSet");
    const std::filesystem::path assets = lw::test::AssetsDir();
    AssetLoadResult drafts = db.LoadDirectory(assets / "maps");
    ASSERT_TRUE(drafts.ok) << drafts.error;
    int vale = 0, reach = 0;
    for (MapDraft* d : db.All<MapDraft>()) {
        // With position 0, rfind looks only at the start of the name, so this is a prefix test;
        // the bool adds 0 or 1.
        vale += d->name.rfind("VerdantVale_", 0) == 0;
        reach += d->name.rfind("AshenReach_", 0) == 0;
        // A location's loop is long enough for a full run; the tutorial's roads are short on purpose.
        if (d->name.rfind("Tutorial_", 0) == 0)
            EXPECT_GE(d->RoadLength(), 10) << d->name;
        else
            EXPECT_GE(d->RoadLength(), 16) << d->name;
    }
    EXPECT_GE(vale, 4);
    EXPECT_GE(reach, 4);

    AssetDatabase sets;
    sets.RegisterType<MapDraft>("MapDraft");
    sets.RegisterType<MapTileSet>("MapTileSet");
    sets.RegisterType<MovementSettings>("MovementSettings");
    sets.RegisterType<PlayerLoopSettings>("PlayerLoopSettings");
    // The drafts go into the same database before the tile sets, whose drafts lists refer to them.
    ASSERT_TRUE(sets.LoadDirectory(assets / "maps"));
    AssetLoadResult tileSets = sets.LoadDirectory(assets / "map");
    ASSERT_TRUE(tileSets.ok) << tileSets.error;
    for (const char* name : {"VerdantVale", "AshenReach"}) {
        auto* set = sets.Find<MapTileSet>(name);
        ASSERT_NE(set, nullptr) << name;
        EXPECT_GE(set->drafts.size(), 4u);
        // A reference that has not found its draft tests as false; its name is printed to tell
        // which one.
        for (const auto& d : set->drafts) EXPECT_TRUE(d) << d.name();
    }
}

}  // namespace
}  // namespace lw
