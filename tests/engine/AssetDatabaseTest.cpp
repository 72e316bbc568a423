/*
 * Checks how an AssetDatabase turns JSON into typed assets by feeding it text or small directory
 * trees and comparing the resulting objects, log lines and error messages. A test starts from a
 * fixture database with the shared types already registered, and the table-driven tests build a
 * fresh one per case so that no asset carries over. The path given to LoadFromString labels
 * messages and supplies default names, while the directory tests write real files into a TempDir
 * first. Several tests end on the asset count, because a failed load must leave none of its assets
 * behind.
 */
#include "engine/asset/AssetDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AssetTestTypes.h"
#include "engine/core/Log.h"

namespace lw::assettest {
namespace {

// Passed along with inline JSON, so error messages start with it. Its stem is also the default
// name: an asset loaded under this path without a "name" is found as "CombatSettings".
constexpr const char* kPath = "assets/combat/CombatSettings.json";

class AssetDatabaseTest : public ::testing::Test {
protected:
    // Registration has to come before a load, because a "type" string that is not registered is an
    // error. GoogleTest constructs a new fixture for each test, so the database starts empty.
    AssetDatabaseTest() { RegisterTestTypes(db); }
    AssetDatabase db;
};

// Counts newlines and adds one: "a\nb" gives 2 and an empty string gives 1. A trailing newline
// would add a line, so the counts checked below also require that messages do not end in one.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// One row of a table of failing loads. The bad-value test searches for the expected text as a
// substring, while the unresolved-reference test compares it with the whole message after the
// path.
struct ErrorCase {
    const char* label;
    const char* json;
    const char* expected;  // fragment of the message, after "<file>: "
};

TEST_F(AssetDatabaseTest, EachKindOfBadValueNamesFileAndField) {
    // Rows that test another CombatSettings field still give maxEnemies a valid 3, because it is
    // required and its absence would be an error of its own. Some values sit just past a limit:
    // 10000000000000000000 is above the int64 maximum, 1e39 is above the largest float (about
    // 3.4e38), and element 3 lies between the valid numbers 1 and 7. The last row passes a string
    // of 43 characters, of which the message keeps 40.
    const ErrorCase cases[] = {
        {"malformed json", R"({"type": "CombatSettings", )", "malformed JSON: parse error at line 1"},
        {"top level not an object", "[1, 2]", "expected an object at the top level, got a list of 2 items"},
        {"no type", R"({"maxEnemies": 3})",
         "field \"type\": required but missing (known types: BalanceSettings,"},
        {"unknown type", R"({"type": "CombatSetings"})",
         "field \"type\": unknown asset type \"CombatSetings\""},
        {"type not a string", R"({"type": 3})", "field \"type\": expected an asset type, one of"},
        {"name not a string", R"({"type": "CombatSettings", "name": 5, "maxEnemies": 3})",
         "field \"name\": expected a non-empty string, got 5"},
        {"required missing", R"({"type": "CombatSettings"})", "field \"maxEnemies\": required but missing"},
        {"required null", R"({"type": "CombatSettings", "maxEnemies": null})",
         "field \"maxEnemies\": expected an integer in [1, 20], got null"},
        {"string for number", R"({"type": "CombatSettings", "maxEnemies": 3, "postCombatDelay": "abc"})",
         "field \"postCombatDelay\": expected a number >= 0, got \"abc\""},
        {"below min", R"({"type": "CombatSettings", "maxEnemies": 3, "postCombatDelay": -0.5})",
         "field \"postCombatDelay\": expected a number >= 0, got -0.5"},
        {"float overflow", R"({"type": "CombatSettings", "maxEnemies": 3, "postCombatDelay": 1e39})",
         "field \"postCombatDelay\": expected a number that fits a float, got 1e+39"},
        {"above range", R"({"type": "CombatSettings", "maxEnemies": 25})",
         "field \"maxEnemies\": expected an integer in [1, 20], got 25"},
        {"fraction for integer", R"({"type": "CombatSettings", "maxEnemies": 2.5})",
         "field \"maxEnemies\": expected an integer in [1, 20], got 2.5"},
        {"int32 overflow with range", R"({"type": "CombatSettings", "maxEnemies": 3000000000})",
         "field \"maxEnemies\": expected an integer in [1, 20], got 3000000000"},
        {"int64 overflow", R"({"type": "CombatSettings", "maxEnemies": 3, "seed": 10000000000000000000})",
         "field \"seed\": expected an integer from -9223372036854775808 to 9223372036854775807, got "
         "10000000000000000000"},
        {"number for bool", R"({"type": "CombatSettings", "maxEnemies": 3, "enabled": 1})",
         "field \"enabled\": expected true or false, got 1"},
        {"number for string", R"({"type": "CombatSettings", "maxEnemies": 3, "title": 5})",
         "field \"title\": expected a string, got 5"},
        {"unknown enum name", R"({"type": "CombatSettings", "maxEnemies": 3, "element": "Fier"})",
         "field \"element\": expected one of Fire, Ice, Poison (or its number), got \"Fier\""},
        {"enum number outside table", R"({"type": "CombatSettings", "maxEnemies": 3, "element": 3})",
         "field \"element\": expected one of Fire, Ice, Poison (or its number), got 3"},
        {"vector2 wrong size", R"({"type": "CombatSettings", "maxEnemies": 3, "offset": [1]})",
         "field \"offset\": expected [x, y] or {\"x\", \"y\"}, got a list of 1 item"},
        {"vector2 component", R"({"type": "CombatSettings", "maxEnemies": 3, "offset": [1, "a"]})",
         "field \"offset[1]\": expected a number, got \"a\""},
        {"vector3 object missing z",
         R"({"type": "CombatSettings", "maxEnemies": 3, "spawn": {"x": 1, "y": 2}})",
         "field \"spawn.z\": required but missing"},
        {"vector2int fraction", R"({"type": "CombatSettings", "maxEnemies": 3, "cell": [1, 1.5]})",
         "field \"cell[1]\": expected an integer, got 1.5"},
        {"bad colour", R"({"type": "CombatSettings", "maxEnemies": 3, "tint": "#GG0000"})",
         "field \"tint\": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#GG0000\""},
        {"colour not a string", R"({"type": "CombatSettings", "maxEnemies": 3, "tint": [1, 0, 0]})",
         "field \"tint\": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got a list of 3 items"},
        {"list not a list", R"({"type": "CombatSettings", "maxEnemies": 3, "names": "a"})",
         "field \"names\": expected a list, got \"a\""},
        {"list element type", R"({"type": "CombatSettings", "maxEnemies": 3, "names": ["a", 3]})",
         "field \"names[1]\": expected a string, got 3"},
        {"list element range", R"({"type": "CombatSettings", "maxEnemies": 3, "weights": [1, 11]})",
         "field \"weights[1]\": expected a number in [0, 10], got 11"},
        {"nested range",
         R"({"type": "CombatSettings", "maxEnemies": 3,
             "drops": [{"item": "a"}, {"item": "b"}, {"item": "c", "chance": 1.5}]})",
         "field \"drops[2].chance\": expected a number in [0, 1], got 1.5"},
        {"nested required", R"({"type": "CombatSettings", "maxEnemies": 3, "drops": [{"chance": 0.1}]})",
         "field \"drops[0].item\": required but missing"},
        {"nested not empty", R"({"type": "CombatSettings", "maxEnemies": 3, "drops": [{"item": ""}]})",
         "field \"drops[0].item\": must not be empty"},
        {"nested not an object",
         R"({"type": "CombatSettings", "maxEnemies": 3, "drops": [{"item": "a"}, 5]})",
         "field \"drops[1]\": expected an object, got 5"},
        {"optional wrong type", R"({"type": "CombatSettings", "maxEnemies": 3, "bonus": "x"})",
         "field \"bonus\": expected an integer, got \"x\""},
        {"reference not a name", R"({"type": "CombatSettings", "maxEnemies": 3, "boss": 5})",
         "field \"boss\": expected an asset name (a string) or null, got 5"},
        {"second asset of a list",
         R"({"assets": [{"type": "EnemySettings", "name": "Rat"}, {"type": "CombatSettings", "maxEnemies": 0}]})",
         "field \"assets[1].maxEnemies\": expected an integer in [1, 20], got 0"},
        {"list entry not an object", R"({"assets": [{"type": "EnemySettings", "name": "Rat"}, "Bat"]})",
         "field \"assets[1]\": expected an object with a \"type\", got \"Bat\""},
        {"assets not a list", R"({"assets": {}})", "field \"assets\": expected a list of assets, got {}"},
        {"long string shortened",
         R"({"type": "CombatSettings", "maxEnemies": "0123456789012345678901234567890123456789xyz"})",
         "got \"0123456789012345678901234567890123456789\"..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A separate database for each row, so the size check at the end speaks about this one
        // load alone.
        AssetDatabase fresh;
        RegisterTestTypes(fresh);
        AssetLoadResult result = fresh.LoadFromString(c.json, kPath);
        EXPECT_FALSE(result.ok);
        // Searching backwards from position 0 can only match at index 0, so this is a "starts
        // with" test that does not scan the rest of the message.
        EXPECT_EQ(result.error.rfind(std::string(kPath) + ": ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        // A single error stays on one line, malformed JSON included, which lets a directory load
        // report one error per line.
        EXPECT_EQ(LineCount(result.error), 1) << result.error;
        // This matters most for "second asset of a list": Rat is valid and comes before the bad
        // entry, yet it must not remain.
        EXPECT_EQ(fresh.size(), 0u);
    }
}

TEST_F(AssetDatabaseTest, MessageReadsAsOneSentenceForTheDesigner) {
    AssetLoadResult result =
        db.LoadFromString(R"({"type": "CombatSettings", "maxEnemies": 3, "postCombatDelay": "abc"})", kPath);
    // Compares the complete text, so extra words before or after the sentence fail here, where the
    // fragment search above would let them through.
    EXPECT_EQ(
        result.error,
        "assets/combat/CombatSettings.json: field \"postCombatDelay\": expected a number >= 0, got \"abc\"");
}

TEST_F(AssetDatabaseTest, ReadsEveryKindOfValue) {
    // The input mixes notations on purpose: a comment inside the JSON, a whole number written as
    // 20.0, an enum given by number, and vectors given both as objects and as lists.
    ASSERT_TRUE(db.LoadFromString(R"({
        // designers may comment their files
        "type": "CombatSettings", "name": "Arena",
        "enabled": false, "maxEnemies": 20.0, "seed": -9000000000, "postCombatDelay": 0,
        "speedScale": 2.25, "title": "Boss fight", "element": 7,
        "offset": {"x": 1.5, "y": -2}, "cell": [3, 4], "spawn": [1, 2, 3], "tint": "#FF000080",
        "names": ["a", "b"], "weights": [0, 10], "drops": [{"item": "sword", "chance": 1, "count": 2}],
        "bonus": 4
    })",
                                  kPath));
    auto* c = db.Find<CombatSettings>("Arena");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->typeName(), "CombatSettings");
    EXPECT_EQ(c->sourcePath(), kPath);
    EXPECT_FALSE(c->enabled);
    // 20.0 has no fractional part, so it is accepted for an integer, unlike the 2.5 rejected
    // above. It is also the inclusive upper end of the range 1 to 20.
    EXPECT_EQ(c->maxEnemies, 20);
    // Below the 32-bit minimum of -2147483648, so the value must travel through 64 bits all the
    // way.
    EXPECT_EQ(c->seed, -9000000000LL);
    // An integer literal is accepted for a float, and 0 is exactly the allowed minimum. The
    // default is 1, so a 0 here really came from the file.
    EXPECT_EQ(c->postCombatDelay, 0.0f);
    EXPECT_EQ(c->speedScale, 2.25);
    EXPECT_EQ(c->title, "Boss fight");
    EXPECT_EQ(c->element, Element::Poison);
    EXPECT_EQ(c->offset, Vector2(1.5f, -2));
    EXPECT_EQ(c->cell, Vector2Int(3, 4));
    EXPECT_EQ(c->spawn, Vector3(1, 2, 3));
    // Hex 80 is 128, so alpha is 128/255, about 0.502 and not exactly 0.5.
    EXPECT_EQ(c->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(c->names, (std::vector<std::string>{"a", "b"}));
    // 0 and 10 are the two ends of the range for the elements, and both are allowed.
    EXPECT_EQ(c->weights, (std::vector<float>{0, 10}));
    ASSERT_EQ(c->drops.size(), 1u);
    EXPECT_EQ(c->drops[0].item, "sword");
    EXPECT_EQ(c->drops[0].chance, 1.0f);
    EXPECT_EQ(c->drops[0].count, 2);
    EXPECT_EQ(c->bonus, 4);
}

TEST_F(AssetDatabaseTest, AbsentFieldsKeepDefaultsAndNullEmptiesOptionals) {
    ASSERT_TRUE(db.LoadFromString(
        R"({"type": "CombatSettings", "maxEnemies": 3, "bonus": null, "boss": null})", "assets/Plain.json"));
    auto* c = db.Find<CombatSettings>("Plain");  // named after the file
    ASSERT_NE(c, nullptr);
    // Comparing with a default-constructed object keeps the test valid when an initial value in
    // the struct changes.
    CombatSettings defaults;
    EXPECT_EQ(c->postCombatDelay, defaults.postCombatDelay);
    EXPECT_EQ(c->title, defaults.title);
    EXPECT_EQ(c->tint, defaults.tint);
    EXPECT_FALSE(c->bonus.has_value());
    // A null reference is a legal value: it reads as empty and resolves to a null pointer, with no
    // lookup error.
    EXPECT_TRUE(c->boss.empty());
    EXPECT_EQ(c->boss.get(), nullptr);
}

TEST_F(AssetDatabaseTest, EnumsReadByNameOrByNumber) {
    struct Case {
        // Raw JSON text, which is why the names carry their own quotes and the numbers do not.
        const char* value;
        Element expected;
    };
    const Case cases[] = {
        {"\"Fire\"", Element::Fire}, {"\"Ice\"", Element::Ice}, {"\"Poison\"", Element::Poison},
        {"0", Element::Fire},        {"1", Element::Ice},       {"7", Element::Poison}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        AssetDatabase fresh;
        RegisterTestTypes(fresh);
        // Pastes the value in as it stands; "7" gives {"type": "EnemySettings", "element": 7}. No
        // name is given, so the asset is called Rat after its file.
        std::string json = std::string(R"({"type": "EnemySettings", "element": )") + c.value + "}";
        ASSERT_TRUE(fresh.LoadFromString(json, "assets/Rat.json"));
        EXPECT_EQ(fresh.Find<EnemySettings>("Rat")->element, c.expected);
    }
    // Names are exact: a designer's "ice" is a typo, not Ice.
    EXPECT_FALSE(db.LoadFromString(R"({"type": "EnemySettings", "element": "ice"})", "assets/Rat.json"));
}

TEST_F(AssetDatabaseTest, UnknownMembersWarnWithFileAndPathButLoad) {
    // Created before the load so that the warnings the load emits are captured.
    LogCapture log;
    AssetLoadResult result = db.LoadFromString(R"({"type": "CombatSettings", "name": "A", "maxEnemies": 3,
        "postCombatDelya": 2, "drops": [{"item": "a"}, {"item": "b", "chanse": 0.1}], "offset": {"x": 1, "y": 2, "w": 3}})",
                                               kPath);
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(
        log.Contains("assets/combat/CombatSettings.json: unknown member \"postCombatDelya\" ignored"));
    EXPECT_TRUE(
        log.Contains("assets/combat/CombatSettings.json: unknown member \"drops[1].chanse\" ignored"));
    EXPECT_TRUE(log.Contains("assets/combat/CombatSettings.json: unknown member \"offset.w\" ignored"));
    // Exactly the three misspelled or surplus members are reported, one line for each.
    ASSERT_EQ(log.lines().size(), 3u);  // "type" and "name" are not unknown
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    // The misspelled member's value 2 is dropped, not matched to the nearest field, so the default
    // of 1 remains.
    EXPECT_EQ(db.Find<CombatSettings>("A")->postCombatDelay, 1.0f);
}

TEST_F(AssetDatabaseTest, ReferencesResolveAcrossFilesAndTypes) {
    TempDir dir;
    dir.Write("assets/enemies/Dragon.json", R"({"type": "EnemySettings", "health": 500, "element": "Fire"})");
    dir.Write("assets/enemies/pack.json", R"({"assets": [
        {"type": "EnemySettings", "name": "Goblin", "health": 5},
        {"type": "EnemySettings", "name": "Default", "health": 7}]})");
    // Loaded before the enemies (sorted order), yet its references still find them.
    dir.Write("assets/combat/Arena.json", R"({"type": "CombatSettings", "maxEnemies": 3, "boss": "Dragon",
        "minions": ["Goblin", "Dragon", null]})");
    // The same name under another type is a different asset.
    dir.Write("assets/combat/Default.json",
              R"({"type": "CombatSettings", "maxEnemies": 4, "boss": "Default"})");

    // References can only be settled once the whole directory is read, because Arena names enemies
    // from files that sort after it.
    AssetLoadResult result = db.LoadDirectory(dir.path() / "assets");
    ASSERT_TRUE(result) << result.error;
    // Counts assets, not files: four files, of which pack.json holds two.
    EXPECT_EQ(result.assetsLoaded, 5);

    auto* arena = db.Find<CombatSettings>("Arena");
    auto* dragon = db.Find<EnemySettings>("Dragon");
    ASSERT_NE(arena, nullptr);
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(arena->boss.get(), dragon);
    EXPECT_EQ(arena->boss->health, 500);
    // The null entry keeps its place in the list, so positions in the file and in the vector
    // agree.
    ASSERT_EQ(arena->minions.size(), 3u);
    EXPECT_EQ(arena->minions[0].get(), db.Find<EnemySettings>("Goblin"));
    EXPECT_EQ(arena->minions[1].get(), dragon);
    EXPECT_EQ(arena->minions[2].get(), nullptr);

    auto* combatDefault = db.Find<CombatSettings>("Default");
    auto* enemyDefault = db.Find<EnemySettings>("Default");
    ASSERT_NE(combatDefault, nullptr);
    ASSERT_NE(enemyDefault, nullptr);
    // The lookup uses the reference's own type, so this asset, itself called Default, points at
    // the enemy Default and not at itself.
    EXPECT_EQ(combatDefault->boss.get(), enemyDefault);
    EXPECT_EQ(enemyDefault->health, 7);
    // Asking for the base type matches both assets called Default, so load order decides:
    // combat/Default.json sorts before enemies/pack.json.
    EXPECT_EQ(db.Find<Asset>("Default"), static_cast<Asset*>(combatDefault));  // first loaded of that name

    // A later load may refer to what an earlier one brought in.
    ASSERT_TRUE(db.LoadFromString(R"({"type": "CombatSettings", "maxEnemies": 3, "boss": "Goblin"})",
                                  "assets/Later.json"));
    // Goblin came from the directory load, so references are looked up in the whole database and
    // not just among the assets of the current load.
    EXPECT_EQ(db.Find<CombatSettings>("Later")->boss.get(), db.Find<EnemySettings>("Goblin"));
}

TEST_F(AssetDatabaseTest, UnresolvedReferenceNamesFileAndField) {
    const ErrorCase cases[] = {
        {"missing", R"({"type": "CombatSettings", "maxEnemies": 3, "boss": "Dragn"})",
         "field \"boss\": no EnemySettings asset named \"Dragn\""},
        {"in a list", R"({"type": "CombatSettings", "maxEnemies": 3, "minions": ["Rat", "Bat"]})",
         "field \"minions[1]\": no EnemySettings asset named \"Bat\""},
        {"wrong type", R"({"type": "CombatSettings", "maxEnemies": 3, "boss": "Arena"})",
         "field \"boss\": no EnemySettings asset named \"Arena\""},
        {"inside a list file",
         R"({"assets": [{"type": "EnemySettings", "name": "Ant"},
                        {"type": "CombatSettings", "maxEnemies": 3, "boss": "Ant"},
                        {"type": "CombatSettings", "name": "Second", "maxEnemies": 3, "boss": "Bee"}]})",
         "field \"assets[2].boss\": no EnemySettings asset named \"Bee\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AssetDatabase fresh;
        RegisterTestTypes(fresh);
        // Rat gives the "in a list" row a first entry that resolves, so the error has to point at
        // index 1.
        ASSERT_TRUE(fresh.LoadFromString(R"({"type": "EnemySettings", "name": "Rat"})", "assets/Rat.json"));
        // Arena exists, but as a CombatSettings, which is what the "wrong type" row needs: a
        // matching name under another type does not satisfy the reference.
        ASSERT_TRUE(
            fresh.LoadFromString(R"({"type": "CombatSettings", "maxEnemies": 1})", "assets/Arena.json"));
        AssetLoadResult result = fresh.LoadFromString(c.json, kPath);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, std::string(kPath) + ": " + c.expected);
        // The two assets loaded beforehand survive. In the list file Ant and the second entry are
        // sound, yet they go too, since the load is kept or dropped as a whole.
        EXPECT_EQ(fresh.size(), 2u);  // nothing of the failed load stays
    }
}

TEST_F(AssetDatabaseTest, LoadsInSortedPathOrderWhateverTheDiskOrder) {
    TempDir dir;
    // Written in reverse of the expected order; byte order puts upper case first and "a.json" before "a/".
    dir.Write("assets/b/z.json", R"({"type": "CombatSettings", "maxEnemies": 4})");
    // The remaining files give the sorted order B.json, a.json, a/Rat.json, a/b.json, b/z.json. In
    // byte values 'B' comes before 'a', and '.' (0x2E) comes just before '/' (0x2F).
    dir.Write("assets/a/b.json", R"({"type": "CombatSettings", "maxEnemies": 3})");
    dir.Write("assets/a.json", R"({"type": "CombatSettings", "maxEnemies": 2})");
    dir.Write("assets/B.json", R"({"type": "CombatSettings", "maxEnemies": 1})");
    // Not JSON at all, so the load below succeeds only if files with other extensions are skipped.
    dir.Write("assets/a/notes.txt", "not an asset");
    dir.Write("assets/a/Rat.json", R"({"type": "EnemySettings"})");

    ASSERT_TRUE(db.LoadDirectory(dir.path() / "assets"));
    std::vector<std::string> names;
    // All returns assets in load order, which makes the file order visible. Rat is missing from
    // the names because it has another type.
    for (auto* c : db.All<CombatSettings>()) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "z"}));
    ASSERT_NE(db.FindFirst<CombatSettings>(), nullptr);
    EXPECT_EQ(db.FindFirst<CombatSettings>()->name, "B");
    EXPECT_EQ(db.FindFirst<EnemySettings>(), db.Find<EnemySettings>("Rat"));
    // The source path starts at the loaded folder's own name, so messages and paths do not depend
    // on where the temporary directory lies.
    EXPECT_EQ(db.Find<CombatSettings>("a")->sourcePath(), "assets/a.json");
    EXPECT_EQ(db.Find<CombatSettings>("b")->sourcePath(), "assets/a/b.json");
    // A registered type without assets gives null, the same as a failed name lookup.
    EXPECT_EQ(db.FindFirst<BalanceSettings>(), nullptr);
    EXPECT_EQ(db.size(), 5u);

    db.Clear();
    EXPECT_EQ(db.size(), 0u);
    EXPECT_EQ(db.FindFirst<CombatSettings>(), nullptr);
    EXPECT_EQ(db.Find<EnemySettings>("Rat"), nullptr);
    ASSERT_TRUE(db.LoadDirectory(dir.path() / "assets"));  // types stay registered
    EXPECT_EQ(db.size(), 5u);
}

TEST_F(AssetDatabaseTest, EveryBrokenFileIsReportedAndNothingIsKept) {
    TempDir dir;
    dir.Write("assets/a/Good.json", R"({"type": "CombatSettings", "maxEnemies": 3})");
    dir.Write("assets/b/Bad.json", R"({"type": "CombatSettings", "maxEnemies": 3, "drops": [{"item": 1}]})");
    dir.Write("assets/c/Broken.json", R"({"type": )");
    dir.Write("assets/d/Good.json", R"({"type": "CombatSettings", "maxEnemies": 3})");  // same name as a/Good

    AssetLoadResult result = db.LoadDirectory(dir.path() / "assets");
    EXPECT_FALSE(result.ok);
    // Three errors for four files: the bad field, the broken JSON and the second Good. Reading
    // continues past a failing file, so one run shows them all.
    EXPECT_EQ(LineCount(result.error), 3) << result.error;
    // The closing newline in the fragment shows that the message ends there and that another one
    // follows it.
    EXPECT_NE(result.error.find("assets/b/Bad.json: field \"drops[0].item\": expected a string, got 1\n"),
              std::string::npos)
        << result.error;
    // Only the fixed start is compared, since the rest is detail from the JSON parser.
    EXPECT_NE(result.error.find("assets/c/Broken.json: malformed JSON: "), std::string::npos) << result.error;
    EXPECT_NE(
        result.error.find("assets/d/Good.json: field \"name\": duplicate CombatSettings name \"Good\" (also "
                          "in assets/a/Good.json)"),
        std::string::npos)
        << result.error;
    // The colon matters: the duplicate message does mention a/Good.json, but followed by a closing
    // bracket. With the colon the search finds only an error reported against that file.
    EXPECT_EQ(result.error.find("assets/a/Good.json:"), std::string::npos) << result.error;
    // Even a/Good.json, which has no error of its own, is not kept.
    EXPECT_EQ(db.size(), 0u);

    // A directory that does not exist is a failure, not an empty success.
    EXPECT_FALSE(db.LoadDirectory(dir.path() / "missing"));
}

TEST_F(AssetDatabaseTest, RecursiveStructsAreCutOffBeforeTheStackIs) {
    // Builds a menu with the given number of nested nodes around an empty one. nested(1) gives
    // {"type": "MenuSettings", "root": {"label": "x", "children": [{}]}}.
    auto nested = [](int depth) {
        std::string json = R"({"type": "MenuSettings", "root": )";
        for (int i = 0; i < depth; ++i) json += R"({"label": "x", "children": [)";
        json += "{}";
        for (int i = 0; i < depth; ++i) json += "]}";
        return json + "}";
    };
    ASSERT_TRUE(db.LoadFromString(nested(20), "assets/Menu.json"));
    // Checks the third node down. at() throws if a level is missing, where operator[] would read
    // out of bounds.
    EXPECT_EQ(db.Find<MenuSettings>("Menu")->root.children.at(0).children.at(0).label, "x");

    // At this depth the load has to return an ordinary error; plain recursion could exhaust the
    // stack and end the whole test run.
    AssetLoadResult deep = db.LoadFromString(nested(5000), "assets/Deep.json");
    EXPECT_FALSE(deep.ok);
    // Prints only the first 200 characters on failure, so the output stays readable however long
    // the message is.
    EXPECT_NE(deep.error.find("nested too deeply"), std::string::npos) << deep.error.substr(0, 200);
}

TEST_F(AssetDatabaseTest, AssetsMadeInCodeAreFoundLikeLoadedOnes) {
    auto enemy = std::make_unique<EnemySettings>();
    enemy->name = "Rat";
    // Add takes over ownership and hands back a plain pointer, which is used below only while the
    // database still holds the asset.
    EnemySettings* rat = db.Add(std::move(enemy));
    auto combat = std::make_unique<CombatSettings>();
    combat->name = "Arena";
    // Assigned as a pointer, so no lookup by name is involved here.
    combat->boss = rat;
    db.Add(std::move(combat));

    EXPECT_EQ(db.Find<EnemySettings>("Rat"), rat);
    EXPECT_EQ(rat->typeName(), "EnemySettings");
    EXPECT_EQ(db.Find<CombatSettings>("Arena")->boss.get(), rat);
    EXPECT_EQ(db.Find<CombatSettings>("Rat"), nullptr);
    // Loaded files see code-made assets as well, for references and for duplicate names.
    ASSERT_TRUE(db.LoadFromString(R"({"type": "CombatSettings", "maxEnemies": 2, "boss": "Rat"})", kPath));
    // The JSON gives no name, so the asset is called after the stem of kPath.
    EXPECT_EQ(db.Find<CombatSettings>("CombatSettings")->boss.get(), rat);
    AssetLoadResult dup = db.LoadFromString(R"({"type": "EnemySettings"})", "assets/Rat.json");
    // An asset made in code has no source file, so the message says "in code" where a path would
    // otherwise stand.
    EXPECT_EQ(dup.error,
              "assets/Rat.json: field \"name\": duplicate EnemySettings name \"Rat\" (also in code)");
}

TEST_F(AssetDatabaseTest, WrittenFilesLoadBackToTheSameAssets) {
    TempDir source;
    source.Write("assets/enemies/Dragon.json", R"({"type": "EnemySettings", "health": 500, "element": 7})");
    source.Write("assets/combat/Arena.json", R"({"type": "CombatSettings", "maxEnemies": 3, "enabled": false,
        "seed": 1234567890123, "postCombatDelay": 0.1, "speedScale": 0.3, "title": "Ünïcode ✓",
        "element": "Ice", "offset": {"x": 0.25, "y": -1}, "cell": [-3, 9], "spawn": [1, 2, 3.5],
        "tint": "#FF000080", "names": ["a", ""], "weights": [0.7], "bonus": null, "boss": "Dragon",
        "minions": ["Dragon", null],
        "drops": [{"item": "sword", "chance": 0.05, "count": 3}, {"item": "shield"}]})");
    ASSERT_TRUE(db.LoadDirectory(source.path() / "assets"));

    TempDir copy;
    // SaveFile is given paths in this folder, so it is created first; TempDir itself makes only
    // its root.
    std::filesystem::create_directories(copy.path() / "assets");
    // Files are named after the assets and share one folder. That works because Dragon and Arena
    // differ; two types sharing a name would write to the same file.
    for (auto* a : db.All<Asset>())
        ASSERT_TRUE(db.SaveFile(*a, copy.path() / "assets" / (a->name + ".json"))) << a->name;

    // A new database, so everything compared below can only come from the written files.
    AssetDatabase reloaded;
    RegisterTestTypes(reloaded);
    AssetLoadResult result = reloaded.LoadDirectory(copy.path() / "assets");
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(reloaded.size(), db.size());
    for (auto* a : db.All<Asset>()) {
        Asset* b = reloaded.Find<Asset>(a->name);
        ASSERT_NE(b, nullptr) << a->name;
        // Comparing the JSON covers the described fields without listing them. The direct checks
        // further down compare against literal values, which would also catch a loss that both
        // sides share.
        EXPECT_EQ(reloaded.ToJson(*b), db.ToJson(*a)) << a->name;
    }
    auto* arena = reloaded.Find<CombatSettings>("Arena");
    // The decimal text in the file must lead back to exactly the same float, not just a close one.
    EXPECT_EQ(arena->postCombatDelay, 0.1f);
    EXPECT_EQ(arena->title, "Ünïcode ✓");
    EXPECT_EQ(arena->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(arena->element, Element::Ice);
    EXPECT_EQ(arena->boss.get(), reloaded.Find<EnemySettings>("Dragon"));
    EXPECT_EQ(arena->minions[1].get(), nullptr);
    // The shield gave no chance, so this is the default of 0.5 after a full trip through the file.
    EXPECT_EQ(arena->drops.at(1).chance, 0.5f);
    EXPECT_EQ(reloaded.Find<EnemySettings>("Dragon")->element, Element::Poison);

    // What a designer sees in a written file: described order, names for enums and references, short floats.
    std::ifstream in(copy.path() / "assets" / "Arena.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comma after 0.1 is part of the search, so a longer form such as 0.10000000149 would not
    // match.
    for (const char* fragment :
         {"\"type\": \"CombatSettings\"", "\"postCombatDelay\": 0.1,", "\"element\": \"Ice\"",
          "\"tint\": \"#FF000080\"", "\"boss\": \"Dragon\"", "\"bonus\": null"})
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
    // Members follow the order of the Field calls in CombatSettings::Describe.
    EXPECT_LT(text.find("\"enabled\""), text.find("\"maxEnemies\""));
    EXPECT_LT(text.find("\"maxEnemies\""), text.find("\"minions\""));
}

}  // namespace
}  // namespace lw::assettest
