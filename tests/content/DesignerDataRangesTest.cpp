// Designer data outside the ranges that make sense stops start-up with one message naming the file and
// the field, instead of giving a hero that can never end its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BuildPaths.h"
#include "content/GameScenes.h"
#include "engine/asset/AssetDatabase.h"
#include "services/TempDir.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Loads a copy of the shipped designer data in which `file` was changed by `change`.
AssetLoadResult LoadChanged(const std::string& file, const std::function<void(Json&)>& change) {
    // Each call works on a fresh copy, so changes never add up between cases and the shipped files
    // stay untouched.
    test::TempDir dir;
    const fs::path copy = dir / "assets";
    fs::copy(test::AssetsDir(), copy, fs::copy_options::recursive);
    std::ifstream in(copy / file);
    std::stringstream text;
    text << in.rdbuf();
    // The shipped files may hold comments, which plain JSON parsing would reject. The text was
    // read whole beforehand, because opening the same file for writing below empties it.
    Json document = Json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    change(document);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the database reads the directory.
    std::ofstream(copy / file, std::ios::trunc) << document.dump(2);
    AssetDatabase db;
    RegisterGameAssetTypes(db);
    // Loads the whole directory rather than the one changed file, so references to assets in other
    // files can be resolved.
    return db.LoadDirectory(copy);
}

// The control for the other tests: the file goes through the same copy, parse and rewrite with
// nothing changed. If this fails, a refusal elsewhere proves nothing about the changed field.
TEST(DesignerDataRanges, TheShippedDataLoads) {
    const AssetLoadResult result = LoadChanged("combat/StatsGoblin.json", [](Json&) {});
    EXPECT_TRUE(result.ok) << result.error;
}

TEST(DesignerDataRanges, EveryCharactersHitPointsAreRequiredAndPositive) {
    const char* files[] = {"StatsPlayer", "StatsGoblin", "StatsBandit", "StatsSkeleton",
                           "StatsSlime",  "StatsGolem",  "StatsWitch",  "StatsBoss"};
    struct Change {
        const char* name;
        std::function<void(Json&)> apply;
    };
    // Removing the key is a case of its own: a missing value must be refused and not quietly
    // replaced by a default.
    const Change changes[] = {
        {"missing", [](Json& j) { j["stats"].erase("maxHp"); }},
        {"zero", [](Json& j) { j["stats"]["maxHp"] = 0; }},
        {"negative", [](Json& j) { j["stats"]["maxHp"] = -50; }},
    };
    for (const char* file : files) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(file) + ": maxHp " + change.name);
            const AssetLoadResult result = LoadChanged(std::string("combat/") + file + ".json", change.apply);
            EXPECT_FALSE(result.ok);
            EXPECT_NE(result.error.find(std::string(file) + ".json"), std::string::npos) << result.error;
            EXPECT_NE(result.error.find("maxHp"), std::string::npos) << result.error;
            // The message must be a single line, so even one line break in it fails.
            EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 0) << "one message";
        }
    }
}

TEST(DesignerDataRanges, NumbersBelowTheirSenseAreRefusedByName) {
    struct Case {
        const char* file;
        const char* field;  // as the message names it
        std::function<void(Json&)> apply;
    };
    // Each case breaks one value. The field is searched for as part of the message, so
    // "TurnDuration" also matches "baseTurnDuration".
    const Case cases[] = {
        {"combat/StatsGoblin.json", "regenHp", [](Json& j) { j["stats"]["regenHp"] = -1; }},
        {"combat/StatsPlayer.json", "baseAttackDamage", [](Json& j) { j["stats"]["baseAttackDamage"] = -1; }},
        {"combat/StatsSlime.json", "TurnDuration", [](Json& j) { j["stats"]["baseTurnDuration"] = 0; }},
        {"build/Spawns.json", "count",
         [](Json& j) {
             // In rising order but starting below zero.
             j["assets"][0]["count"] = Json::array({-1, 2});
         }},
        {"build/Spawns.json", "count",
         [](Json& j) {
             // Both numbers are positive here; it is the falling order, 3 before 1, that must be
             // refused.
             j["assets"][0]["count"] = Json::array({3, 1});
         }},
        {"powers/AttackGenerator.json", "id", [](Json& j) { j["itemIcons"][0]["id"] = -1; }},
        {"meta/LevelChestSettings.json", "coinMinMax",
         [](Json& j) {
             // The lower bound is above the upper one, 50 against 10.
             j["coinMinMax"] = Json::array({50, 10});
         }},
        {"meta/LevelChestSettings.json", "coinMinMax",
         [](Json& j) {
             // The order is right, so just the negative lower bound can cause the refusal.
             j["coinMinMax"] = Json::array({-1, 10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field);
        const AssetLoadResult result = LoadChanged(c.file, c.apply);
        EXPECT_FALSE(result.ok);
        // Looks for the bare file name, such as "Spawns.json", as the data is loaded from a
        // temporary folder.
        EXPECT_NE(result.error.find(fs::path(c.file).filename().string()), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace lw
