/*
 * Checks the shipped asset files against the code that reads them. The fixture loads the asset
 * directory into its own database, makes that database the current one, and only then fetches the
 * presentation and HUD settings that both tests use. One test reads the settings as data: list
 * sizes, thresholds, and icon names that must exist as files. The other builds the hero, the HUD
 * panel and a pooled goblin from the shipped settings and runs a whole fight, so settings that do
 * not fit together show up as a fight that does not end or a panel that falls behind.
 */
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <string>
#include <vector>

#include "combat/ColorSettings.h"
#include "combat/CombatController.h"
#include "combat/CombatSettings.h"
#include "combat/DamageText.h"
#include "combat/HpBarController.h"
#include "combat/PlayerStatsUI.h"
#include "combat/PresentationTestSupport.h"
#include "combat/ShakePreset.h"
#include "content/CharacterPrefabSettings.h"
#include "content/CharacterPrefabs.h"
#include "content/GameScenes.h"
#include "content/LevelHud.h"
#include "content/LevelHudSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/ui/Text.h"
#include "map/EnemyController.h"
#include "map/PlayerController.h"
#include "map/SlotNPC.h"
#include "map/Tile.h"
#include "util/Random.h"

namespace lw {
namespace {

// The shipped look: the game's files load, name only icons the game has, and dress the shipped cast.
class PresentationAssetsTest : public ::testing::Test {
protected:
    PresentationAssetsTest() {
        RegisterGameAssetTypes(db);
        AssetLoadResult result = db.LoadDirectory(lw::test::AssetsDir());
        EXPECT_TRUE(result) << result.error;
        AssetDatabase::SetCurrent(&db);
        presentation = CharacterPresentationSettings::inst();
        hud = LevelHudSettings::inst();
    }
    // A destructor's body runs before the members are destroyed, so the current pointer is cleared
    // while db still exists.
    ~PresentationAssetsTest() override { AssetDatabase::SetCurrent(nullptr); }

    // The settings name icons without folder or extension: "shield" is looked up as
    // icons/shield.svg under the asset directory.
    static bool IconExists(const std::string& name) {
        return std::filesystem::exists(std::filesystem::path(lw::test::AssetsDir()) / "icons" /
                                       (name + ".svg"));
    }

    Engine engine;
    AssetDatabase db;
    CharacterPresentationSettings* presentation = nullptr;
    LevelHudSettings* hud = nullptr;
};

TEST_F(PresentationAssetsTest, EverySettingIsThereAndNamesARealIcon) {
    // Fatal checks, because the lines below read through these pointers.
    ASSERT_NE(presentation, nullptr);
    ASSERT_NE(hud, nullptr);
    ColorSettings* colors = ColorSettings::inst();
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->rareness.size(), 4u) << "common, rare, epic, legendary";
    EXPECT_NE(db.Find<ShakePreset>("PlayerDamageShake"), nullptr);
    EXPECT_NE(db.Find<ShakePreset>("EnemyDamageShake"), nullptr);

    std::vector<std::string> icons = {presentation->adventageIcon, presentation->disadvantageIcon};
    for (const AvatarFace& f : hud->faces) icons.push_back(f.sprite);
    for (const std::string& s : hud->statIcons) icons.push_back(s);
    for (const HudItemSlot& slot : hud->itemSlots) icons.push_back(slot.icon);
    for (const std::string& name : icons) EXPECT_TRUE(IconExists(name)) << name;

    EXPECT_EQ(hud->statIcons.size(), 4u);
    EXPECT_EQ(hud->faces.size(), hud->faceTrashold.size()) << "one threshold per face";
    EXPECT_EQ(hud->faceTrashold.front(), 0);
    EXPECT_EQ(hud->itemSlots.size(), 5u) << "one slot per item type";
    EXPECT_EQ(presentation->attackEffects.size(), 4u) << "plain and the three elements";
    EXPECT_LE(presentation->damageShake.strength, 0.5f) << "a wobble, never a token turned inside out";
}

TEST_F(PresentationAssetsTest, TheShippedCastFightsWithItsPresentation) {
    // A fixed seed makes the random draws of the fight repeat from run to run.
    Random::InitState(3);
    const CharacterPrefabSettings* cast = CharacterPrefabSettings::inst();
    ASSERT_NE(cast, nullptr);
    test::MakeMainCamera();
    CharacterPresentation::RegisterPrefabs(*presentation, ObjectPool::Get());
    CharacterPresentation::RegisterPresentedEnemies(*cast, *presentation, ObjectPool::Get());
    LevelHud panel = LevelHudBuilder::Build(*hud);
    PlayerController* hero = nullptr;
    SlotNPC* slot = nullptr;
    CombatController* combat = nullptr;
    {
        ActivationBatch batch;
        hero = CharacterPrefabs::BuildHero(cast->hero);
        CharacterPresentation::AddTo(*hero, *presentation);
        GameObject* tile = GameObject::Create("Tile");
        tile->AddComponent<Tile>();
        slot = tile->AddComponent<SlotNPC>();
        combat = GameObject::Create("Combat")->AddComponent<CombatController>();
        combat->settings = db.FindFirst<CombatSettings>();
    }
    GameObject* goblin = ObjectPool::Get().Spawn("Goblin", nullptr, {0, 0, 1});
    slot->AddEnemy(goblin->GetComponent<EnemyController>());
    // One frame lets the new components start, so the hero has its hit points before the panel
    // reads them.
    engine.RunFrames(1);
    panel.stats->Setup(hero);
    combat->InitiateCombat(slot, hero);
    goblin->GetComponent<HpBarController>()->ToggleHpBar(true);  // the fight's job, once it has bars
    int texts = 0;
    // At most 1200 frames, ending early once the goblin is back in the pool. A fight that hangs
    // leaves the loop by the count and then fails the check below.
    for (int i = 0; i < 60 * 20 && ObjectPool::Get().IsSpawned(goblin); ++i) {
        engine.RunFrames(1);
        // Keeps the largest number seen at once, since the texts return to their pool and may be
        // gone when the fight ends.
        texts = std::max(texts, static_cast<int>(test::LiveComponents<DamageText>().size()));
    }
    EXPECT_FALSE(ObjectPool::Get().IsSpawned(goblin)) << "the goblin fell and went back to the pool";
    EXPECT_GT(texts, 0) << "numbers were shown";
    EXPECT_EQ(panel.stats->hpText->text(),
              std::to_string(hero->killable->hp) + "/" + std::to_string(hero->killable->maxHp()))
        << "the panel kept up with the fight";
}

}  // namespace
}  // namespace lw
