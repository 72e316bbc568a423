/*
 * Checks the shipped asset folder itself instead of fixtures, so a failure here points at the data
 * as often as at code. The fixture loads the folder into a database and makes it the current one,
 * through which the generators' inst() calls find their settings. The tests then compare the
 * tables with the picture files on disk, with the item slots and with the number of loops.
 */
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <numeric>
#include <set>
#include <string>

#include "content/GameScenes.h"
#include "engine/asset/AssetDatabase.h"
#include "map/PlayerLoopSettings.h"
#include "powers/AttackGenerator.h"
#include "powers/LootGenerator.h"
#include "powers/PowerSettings.h"

namespace lw {
namespace {

// Table entries are bare names; the folder and the .svg ending are added here.
bool IconExists(const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(lw::test::AssetsDir()) / "icons" / (name + ".svg"));
}

// The generators' designer data as the game ships it.
class ShippedPowerDataTest : public ::testing::Test {
protected:
    // The asset types have to be registered before loading, and the database becomes current once
    // it is filled. A load error is an EXPECT because a constructor cannot use ASSERT.
    ShippedPowerDataTest() {
        RegisterGameAssetTypes(db);
        AssetLoadResult result = db.LoadDirectory(lw::test::AssetsDir());
        EXPECT_TRUE(result) << result.error;
        AssetDatabase::SetCurrent(&db);
    }
    // Runs before db is destroyed, so the current pointer is not left on a dead database.
    ~ShippedPowerDataTest() override { AssetDatabase::SetCurrent(nullptr); }
    AssetDatabase db;
};

TEST_F(ShippedPowerDataTest, EveryKindOfPowerHasItsOwnPicture) {
    const AttackGenerator* gen = AttackGenerator::inst();
    ASSERT_NE(gen, nullptr);
    std::set<std::string> pictures;
    // Three kinds by three elements give the nine ids. A picture used twice would shrink the set
    // below 9.
    for (PowerTypeId type : {PowerTypeId::Defence, PowerTypeId::Target, PowerTypeId::Area}) {
        for (Element e : {Element::Fire, Element::Earth, Element::Water}) {
            const int id = PowerKindNumber(type, e);
            const std::string picture = gen->GetSpriteById(id);
            EXPECT_TRUE(IconExists(picture)) << "id " << id << ": \"" << picture << "\"";
            EXPECT_EQ(gen->GetIdBySprite(picture), id) << "the table maps back";
            pictures.insert(picture);
        }
    }
    EXPECT_EQ(pictures.size(), 9u);
    EXPECT_GT(gen->baseCooldown.x, 0);
    EXPECT_GT(gen->baseCooldown.y, 0);
}

TEST_F(ShippedPowerDataTest, EveryItemSlotHasAPictureForEveryRarenessTheTableCanGive) {
    const LootGenerator* loot = LootGenerator::inst();
    ASSERT_NE(loot, nullptr);
    for (const auto& entry : kInventoryItemTypeNames) {
        SCOPED_TRACE(std::string(entry.name));
        const ItemSprite* row = nullptr;
        // The first row for a slot type is the one taken.
        for (const ItemSprite& candidate : loot->itemIcons)
            if (candidate.itemType == entry.value && !row) row = &candidate;
        ASSERT_NE(row, nullptr);
        ASSERT_GE(static_cast<int>(row->icon.size()), loot->chanceTable.count);
        for (const std::string& picture : row->icon) EXPECT_TRUE(IconExists(picture)) << picture;
    }
}

TEST_F(ShippedPowerDataTest, TheChanceTableCoversEveryLoopAndFavoursRareItemsLater) {
    const LootGenerator* loot = LootGenerator::inst();
    ASSERT_NE(loot, nullptr);
    const ChanceTable& t = loot->chanceTable;
    ASSERT_EQ(t.count, 4);
    const PlayerLoopSettings* loops = db.FindFirst<PlayerLoopSettings>();
    ASSERT_NE(loops, nullptr);
    EXPECT_GE(t.loops(), 21);
    // Strictly greater, because loops count from 0: reaching loop N needs N + 1 columns.
    EXPECT_GT(t.loops(), loops->totalLoopCount) << "a column for every loop a level reaches";
    // Both start values lie outside 0 to 100, so the first loop passes.
    int previousRare = -1, previousCommon = 101;
    for (int loop = 0; loop < t.loops(); ++loop) {
        // The table is stored loop after loop: with four rarenesses, loop 2 uses entries 8 to 11.
        const auto column = t.ListedMatrix.begin() + loop * t.count;
        EXPECT_EQ(std::accumulate(column, column + t.count, 0), 100) << "loop " << loop;
        const int rare = column[2] + column[3];
        EXPECT_GE(rare, previousRare) << "loop " << loop;
        EXPECT_LE(column[0], previousCommon) << "loop " << loop;
        previousRare = rare;
        previousCommon = column[0];
    }
    // The checks in the loop would also pass a flat table; this one demands a real gain from the
    // first loop to the last.
    EXPECT_GT(previousRare, t.ListedMatrix[2] + t.ListedMatrix[3]);
}

}  // namespace
}  // namespace lw
