/*
 * Follows an item drop from the enemy that makes it to the graphic that shows it. An enemy drops
 * only after SetAsDropCreator has chosen it, CreateDrop then announces the item through a static
 * event, and returning to the pool undoes the choice. The fixture supplies a loot generator
 * through the current database and collects the announced items. CreateDrop is called directly, so
 * nobody has to fight or die.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "combat/DropController.h"
#include "combat/DropManager.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "powers/InventoryController.h"
#include "powers/InventoryItemInfo.h"
#include "powers/LootGenerator.h"
#include "util/Random.h"

namespace lw {
namespace {

class DropTest : public ::testing::Test {
protected:
    DropTest() {
        // The items come from the loot generator; one that always makes common items will do here.
        auto loot = std::make_unique<LootGenerator>();
        // A table with a single cell leaves just one outcome. The list is recalculated after the
        // matrix is set, and both happen before the generator is handed over to the database.
        loot->chanceTable.ReadOnlyMatrix = {{100}};
        loot->chanceTable.RecalculateList();
        db.Add(std::move(loot));
        AssetDatabase::SetCurrent(&db);
        DropController::onItemDrop.Add(
            [this](const std::shared_ptr<InventoryItemInfo>& item) { drops.push_back(item); }, this);
    }
    ~DropTest() override {
        // The event and the current database are static, so both must let go of this fixture
        // before its members are destroyed.
        DropController::onItemDrop.RemoveByKey(this);
        AssetDatabase::SetCurrent(nullptr);
    }

    // The hero's inventory, wearing nothing.
    InventoryController* Inventory() {
        // Created on first use and then shared within the test. The object belongs to the engine,
        // so nothing is deleted here.
        if (!inventory) inventory = GameObject::Create("Hero")->AddComponent<InventoryController>();
        return inventory;
    }

    Engine engine;
    AssetDatabase db;
    InventoryController* inventory = nullptr;
    std::vector<std::shared_ptr<InventoryItemInfo>> drops;
};

TEST_F(DropTest, AnEnemyNotChosenDropsNothing) {
    auto* dc = GameObject::Create("Goblin")->AddComponent<DropController>();
    // Never chosen, so the call has to be harmless rather than an error.
    dc->CreateDrop();
    EXPECT_TRUE(drops.empty());
}

TEST_F(DropTest, AChosenEnemyDropsOneItemOfADeclaredType) {
    Random::InitState(5);
    auto* dc = GameObject::Create("Goblin")->AddComponent<DropController>();
    dc->SetAsDropCreator(Inventory());
    std::set<InventoryItemType> seen;
    // One choice lasts for many drops. The fixed seed makes the 200 draws the same on each run, so
    // whether all five types turn up does not vary.
    for (int i = 0; i < 200; ++i) {
        dc->CreateDrop();
        ASSERT_EQ(drops.size(), static_cast<size_t>(i + 1));
        seen.insert(drops.back()->itemType);
    }
    // Comparing whole sets also fails if a type outside these five turns up.
    EXPECT_EQ(seen, (std::set<InventoryItemType>{InventoryItemType::Head, InventoryItemType::Body,
                                                 InventoryItemType::Legs, InventoryItemType::Weapon,
                                                 InventoryItemType::Feet}));
}

TEST_F(DropTest, ThePoolTakingTheEnemyBackEndsItsDrop) {
    ObjectPool& pool = ObjectPool::Get();
    pool.Register("Goblin", [](Transform* parent) {
        GameObject* go = GameObject::Create("Goblin", parent);
        go->AddComponent<DropController>();
        return go;
    });
    GameObject* goblin = pool.Spawn("Goblin");
    auto* dc = goblin->GetComponent<DropController>();
    dc->SetAsDropCreator(Inventory());
    pool.Despawn(goblin);
    // The inventory reference is gone as soon as the pool takes the enemy, not only when it is
    // spawned again.
    EXPECT_EQ(dc->statsToBase, nullptr);
    GameObject* again = pool.Spawn("Goblin");
    // The pool must hand back the very same object, or the check below would pass on a fresh enemy
    // that was never chosen.
    ASSERT_EQ(again, goblin) << "reused";
    dc->CreateDrop();
    EXPECT_TRUE(drops.empty());
}

TEST_F(DropTest, TheManagerJumpsTheGraphicAcrossThenParksIt) {
    GameObject* from = GameObject::Create("From");
    from->transform().SetPosition({1, 0, 0});
    GameObject* to = GameObject::Create("To");
    to->transform().SetPosition({5, 0, 0});
    GameObject* gfx = GameObject::Create("Gfx");
    auto* dm = GameObject::Create("DropManager")->AddComponent<DropManager>();
    dm->dropFrom = &from->transform();
    dm->dropTo = &to->transform();
    dm->dropGfx = &gfx->transform();
    dm->animDuration = 0.5f;
    // Linear easing makes the position at a given time easy to work out.
    dm->ease = Ease::Linear;
    // The manager starts in this frame and parks the graphic far below, out of view.
    engine.RunFrames(1);
    EXPECT_EQ(gfx->transform().position(), (Vector3{0, -100, 0})) << "hidden from the start";

    auto* dc = GameObject::Create("Witch")->AddComponent<DropController>();
    dc->SetAsDropCreator(Inventory());
    // The witch and the manager are not linked here; creating the drop is enough to start the
    // jump.
    dc->CreateDrop();
    engine.RunSeconds(0.25);
    Vector3 mid = gfx->transform().position();
    // Half of the 0.5 s has passed: 1 + (5 - 1) * 0.5 = 3. One frame moves the graphic about 0.13,
    // so the tolerance covers a shift of one frame.
    EXPECT_NEAR(mid.x, 3, 0.2f);
    EXPECT_GT(mid.y, 0.5f) << "a jump, not a slide";
    // Brings the total to 0.6 s, just past the end of the jump, when the graphic must be back at
    // its parking place and not at dropTo.
    engine.RunSeconds(0.35);
    EXPECT_EQ(gfx->transform().position(), (Vector3{0, -100, 0}));
}

}  // namespace
}  // namespace lw
