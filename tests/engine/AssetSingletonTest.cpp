/*
 * Checks how a singleton asset type finds its instance through the current AssetDatabase and when
 * it lets go of it. The current database and the stored instance are shared by the whole process,
 * so the fixture resets both before a test. A database must be loaded and made current before
 * inst() gives anything but null. After that the tests load more, switch, destroy and clear
 * databases to see whether the answer stays or changes.
 */
#include "engine/asset/SingletonAsset.h"

#include <gtest/gtest.h>

#include "AssetTestTypes.h"
#include "engine/core/Log.h"

namespace lw::assettest {
namespace {

// Each test starts with no current database and no cached instance, as a fresh process would.
class AssetSingletonTest : public ::testing::Test {
protected:
    AssetSingletonTest() {
        AssetDatabase::SetCurrent(nullptr);
        BalanceSettings::ResetInstance();
    }
    // Tests make local databases current, so the pointer is cleared again for whatever runs next
    // in this process.
    ~AssetSingletonTest() override { AssetDatabase::SetCurrent(nullptr); }

    // Registers the types on every call, so a second load into the same database registers them
    // again. The ASSERT macro requires a void function, and its failure leaves only this helper,
    // not the calling test.
    static void Load(AssetDatabase& db, const char* json, const char* path) {
        RegisterTestTypes(db);
        AssetLoadResult result = db.LoadFromString(json, path);
        ASSERT_TRUE(result) << result.error;
    }
};

TEST_F(AssetSingletonTest, TakesTheFirstLoadedAssetOfItsTypeAndKeepsIt) {
    LogCapture log;
    EXPECT_EQ(BalanceSettings::inst(), nullptr);  // no database yet

    AssetDatabase db;
    // The CombatSettings entry comes first, so taking simply the first asset loaded would fail.
    Load(db, R"({"assets": [{"type": "CombatSettings", "name": "C", "maxEnemies": 1},
                             {"type": "BalanceSettings", "name": "First", "multiplier": 2},
                             {"type": "BalanceSettings", "name": "Second", "multiplier": 3}]})",
         "assets/Settings.json");
    AssetDatabase::SetCurrent(&db);
    EXPECT_EQ(AssetDatabase::Current(), &db);

    BalanceSettings* first = BalanceSettings::inst();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "First");
    EXPECT_EQ(first->multiplier, 2);
    EXPECT_EQ(BalanceSettings::inst(), first);

    // Loading more does not displace the stored instance.
    Load(db, R"({"type": "BalanceSettings", "name": "Third"})", "assets/Third.json");
    EXPECT_EQ(BalanceSettings::inst(), first);
    EXPECT_TRUE(log.lines().empty());  // the lookup never warns
}

TEST_F(AssetSingletonTest, NullIsNotStoredSoALaterLoadIsFound) {
    AssetDatabase db;
    RegisterTestTypes(db);
    AssetDatabase::SetCurrent(&db);
    EXPECT_EQ(BalanceSettings::inst(), nullptr);

    Load(db, R"({"type": "BalanceSettings", "multiplier": 4})", "assets/Balance.json");
    // The null answer above was not remembered; the lookup is repeated until it finds an asset.
    ASSERT_NE(BalanceSettings::inst(), nullptr);
    EXPECT_EQ(BalanceSettings::inst()->multiplier, 4);
}

TEST_F(AssetSingletonTest, FollowsTheDatabaseThroughClearSwitchAndDestruction) {
    AssetDatabase a;
    Load(a, R"({"type": "BalanceSettings", "multiplier": 1})", "assets/A.json");
    AssetDatabase::SetCurrent(&a);
    ASSERT_EQ(BalanceSettings::inst(), a.FindFirst<BalanceSettings>());

    {
        AssetDatabase b;
        Load(b, R"({"type": "BalanceSettings", "multiplier": 2})", "assets/B.json");
        AssetDatabase::SetCurrent(&b);
        ASSERT_NE(BalanceSettings::inst(), nullptr);
        // Switching the current database also drops the instance remembered from the previous one.
        EXPECT_EQ(BalanceSettings::inst(), b.FindFirst<BalanceSettings>());
        EXPECT_EQ(BalanceSettings::inst()->multiplier, 2);
    }
    // The current database died with its asset: no dangling instance.
    EXPECT_EQ(AssetDatabase::Current(), nullptr);
    EXPECT_EQ(BalanceSettings::inst(), nullptr);

    // Database a kept its assets while another was current, so making it current again is enough.
    AssetDatabase::SetCurrent(&a);
    ASSERT_NE(BalanceSettings::inst(), nullptr);
    EXPECT_EQ(BalanceSettings::inst()->multiplier, 1);

    // Clearing drops the stored instance but leaves a current, so the next load is found without
    // another SetCurrent.
    a.Clear();
    EXPECT_EQ(BalanceSettings::inst(), nullptr);
    Load(a, R"({"type": "BalanceSettings", "multiplier": 5})", "assets/A.json");
    ASSERT_NE(BalanceSettings::inst(), nullptr);
    EXPECT_EQ(BalanceSettings::inst()->multiplier, 5);
}

}  // namespace
}  // namespace lw::assettest
