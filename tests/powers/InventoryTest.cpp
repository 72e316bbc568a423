/*
 * Checks how worn items change a hero's stats, how marked enemies drop loot and how a level store
 * gathers that loot for a choice screen. The fixtures build on one another: the first puts stats,
 * player and inventory on one object and logs equip events, the second adds a loot table and a
 * drop listener, the third adds the store, the screen and the hero loop. A drop travels from the
 * enemy through one static event to both the fixture's own list and the store. That event and the
 * current asset database outlive a single test, so the drop fixture undoes both in its destructor.
 * Expected draws are found by seeding the shared random source, drawing, and seeding it again with
 * the same number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/DropController.h"
#include "combat/StatsController.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "powers/InventoryController.h"
#include "powers/LevelInventoryController.h"
#include "powers/LootGenerator.h"
#include "support/EventLog.h"
#include "ui/InventorySelectionItemUI.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"
#include "util/Random.h"

namespace lw {
namespace {

std::shared_ptr<InventoryItemInfo> Item(InventoryItemType type, int rareness, int hp = 0, float armor = 0,
                                        std::string name = "") {
    auto item = std::make_shared<InventoryItemInfo>();
    item->name = std::move(name);
    item->itemType = type;
    item->rareness = rareness;
    item->stats.maxHp = hp;
    item->stats.armor = armor;
    // Item stats are added to the hero's, so an item must bring 0 here; the first test checks that
    // the hero stays at 1.
    item->stats.multiTurnDuration = 0;
    return item;
}

// A hero with live stats and the inventory that wears items on it.
class InventoryTest : public ::testing::Test {
protected:
    // All three components sit on the same object, which is how the inventory comes to hold these
    // stats; the first test asserts that before it relies on it.
    InventoryTest() {
        GameObject* go = GameObject::Create("Hero");
        stats = go->AddComponent<StatsController>();
        stats->stats.maxHp = 100;
        stats->stats.baseAttackDamage = 30;
        stats->stats.armor = 2;
        stats->stats.dodge = 0.05f;
        hero = go->AddComponent<PlayerController>();
        inventory = go->AddComponent<InventoryController>();
        // The listeners read the hero's stats while the event runs, so each log entry also records
        // whether the stats had already changed by then.
        inventory->onItemEquip.Add([this](const auto& item) { Log("equip", item); });
        inventory->onItemUnequip.Add([this](const auto& item) { Log("unequip", item); });
    }
    void Log(const char* what, const std::shared_ptr<InventoryItemInfo>& item) {
        // Armor is cut to a whole number to keep the text short; fractions have to be checked on
        // the stats themselves.
        log.Add(std::string(what) + " " + item->name + " hp " + std::to_string(stats->stats.maxHp) +
                " armor " + std::to_string(static_cast<int>(stats->stats.armor)));
    }

    Engine engine;
    StatsController* stats = nullptr;
    PlayerController* hero = nullptr;
    InventoryController* inventory = nullptr;
    test::EventLog log;
};

TEST_F(InventoryTest, WearingASecondHeadItemTakesTheFirstOffBeforeAddingTheNewOne) {
    ASSERT_EQ(inventory->stats, stats) << "found on the hero";
    auto oldHelm = Item(InventoryItemType::Head, 1, 10, 5, "oldHelm");
    auto mail = Item(InventoryItemType::Body, 0, 40, 0, "mail");
    auto newHelm = Item(InventoryItemType::Head, 2, 25, 1, "newHelm");
    newHelm->stats.dodge = 0.1f;
    newHelm->stats.regenHp = 2;
    inventory->EquipItem(oldHelm);
    inventory->EquipItem(mail);
    // Drops the entries of the two setup steps. The hero now stands at 100 + 10 + 40 = 150 hp and
    // 2 + 5 = 7 armor.
    log.Clear();

    inventory->EquipItem(newHelm);
    // The old helm goes first: 150 - 10 = 140 hp and 7 - 5 = 2 armor. Then the new one is added:
    // 140 + 25 = 165 hp and 2 + 1 = 3 armor. Adding before removing would log other totals
    // although the final stats were the same.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"unequip oldHelm hp 140 armor 2", "equip newHelm hp 165 armor 3"}));
    // The replaced helm leaves the list and the new one goes to the end, so the mail moves to the
    // front.
    EXPECT_EQ(inventory->equipedItems, (std::vector<std::shared_ptr<InventoryItemInfo>>{mail, newHelm}));
    EXPECT_EQ(inventory->GetItemInfo(InventoryItemType::Head), newHelm.get());
    const Stats& s = stats->stats;
    EXPECT_EQ(s.maxHp, 165);
    EXPECT_EQ(s.baseAttackDamage, 30);
    EXPECT_FLOAT_EQ(s.armor, 3);
    EXPECT_FLOAT_EQ(s.dodge, 0.15f);
    EXPECT_EQ(s.regenHp, 2);
    EXPECT_FLOAT_EQ(s.multiTurnDuration, 1) << "items carry no turn change";

    log.Clear();
    inventory->UnequipItem(InventoryItemType::Feet);
    EXPECT_TRUE(log.events.empty()) << "nothing worn there: no event";
    inventory->UnequipItem(InventoryItemType::Head);
    inventory->UnequipItem(InventoryItemType::Body);
    // Each removal takes off exactly what the item had added: 165 - 25 = 140 hp, then 140 - 40 =
    // 100, which is the hero's own value again.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"unequip newHelm hp 140 armor 2", "unequip mail hp 100 armor 2"}));
    EXPECT_TRUE(inventory->equipedItems.empty());
    EXPECT_FLOAT_EQ(s.dodge, 0.05f);
    EXPECT_EQ(s.regenHp, 0);
}

TEST_F(InventoryTest, MaxRarenessIsTheHighestWornOrZero) {
    // With nothing worn the answer is 0, the same as for wearing only rareness-0 items, so 0 does
    // not tell the two apart.
    EXPECT_EQ(inventory->GetMaxRareness(), 0);
    EXPECT_EQ(inventory->GetItemInfo(InventoryItemType::Weapon), nullptr);
    inventory->EquipItem(Item(InventoryItemType::Head, 0));
    inventory->EquipItem(Item(InventoryItemType::Weapon, 2));
    inventory->EquipItem(Item(InventoryItemType::Feet, 1));
    EXPECT_EQ(inventory->GetMaxRareness(), 2);
    // Leaves rareness 0 on the head, 1 on the feet and 0 in the hand. The result has to follow
    // what is worn now and not remember the earlier 2.
    inventory->EquipItem(Item(InventoryItemType::Weapon, 0));
    EXPECT_EQ(inventory->GetMaxRareness(), 1) << "the rareness-2 weapon was replaced";
}

// A loot generator whose items are always rareness 1 and whose pictures are named by type.
std::unique_ptr<LootGenerator> RareOneLoot() {
    auto loot = std::make_unique<LootGenerator>();
    for (auto [type, picture] :
         {std::pair{InventoryItemType::Head, "visored-helm"},
          std::pair{InventoryItemType::Body, "chest-armor"}, std::pair{InventoryItemType::Legs, "leg-armor"},
          std::pair{InventoryItemType::Weapon, "broadsword"}, std::pair{InventoryItemType::Feet, "boots"}}) {
        ItemSprite row;
        row.itemType = type;
        // The icon is picked by rareness, so the list needs an entry at index 1; both hold the
        // same picture.
        row.icon = {picture, picture};
        loot->itemIcons.push_back(row);
    }
    // Rows are rareness values and columns are loops: rareness 0 has chance 0 and rareness 1 has
    // chance 100. With a single column the loop count makes no difference.
    loot->chanceTable.ReadOnlyMatrix = {{0}, {100}};
    loot->chanceTable.RecalculateList();
    return loot;
}

// Adds an enemy and records each drop it makes. The loot generator is reached through the current
// asset database, so that must be set before a test asks for a drop.
class DropInventoryTest : public InventoryTest {
protected:
    DropInventoryTest() {
        db.Add(RareOneLoot());
        AssetDatabase::SetCurrent(&db);
        // The fixture's address serves as the key under which the listener is removed again.
        DropController::onItemDrop.Add([this](const auto& item) { drops.push_back(item); }, this);
        enemy = GameObject::Create("Goblin")->AddComponent<DropController>();
    }
    ~DropInventoryTest() override {
        // The event is static and the lambda holds this fixture, so a listener left behind would
        // write into a destroyed object on the next drop. The database is a member too, and its
        // pointer must be cleared before it goes away.
        DropController::onItemDrop.RemoveByKey(this);
        AssetDatabase::SetCurrent(nullptr);
    }
    AssetDatabase db;
    DropController* enemy = nullptr;
    std::vector<std::shared_ptr<InventoryItemInfo>> drops;
};

TEST_F(DropInventoryTest, AnUnmarkedEnemyDropsNothingAndDrawsNothing) {
    Random::InitState(3);
    // Remembers the first number after the seed. If CreateDrop drew even one number, the
    // comparison at the end would meet a later one.
    const uint32_t next = Random::NextUInt();
    Random::InitState(3);
    enemy->CreateDrop();
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(Random::NextUInt(), next);
}

TEST_F(DropInventoryTest, AMarkedEnemyDropsAnItemBasedOnTheWornOneOfTheDrawnType) {
    enemy->SetAsDropCreator(inventory);
    auto heavyMail = Item(InventoryItemType::Body, 3, 400, 40, "heavyMail");
    inventory->EquipItem(heavyMail);
    // One drop may land close to the fresh values by chance, so the test asks that at least one of
    // the 60 seeds goes clearly beyond them.
    bool sawBodyAroundMail = false;
    for (uint32_t seed = 0; seed < 60; ++seed) {
        Random::InitState(seed);
        // The type is the first draw, an index from 0 to 4. Seeding again afterwards makes
        // CreateDrop repeat that draw.
        const InventoryItemType type = kInventoryItemTypeNames[Random::Range(0, 5)].value;
        Random::InitState(seed);
        enemy->CreateDrop();
        ASSERT_EQ(drops.size(), seed + 1);
        const InventoryItemInfo& item = *drops.back();
        ASSERT_EQ(item.itemType, type);
        EXPECT_EQ(item.rareness, 1);
        EXPECT_FALSE(item.icon.empty());
        if (type == InventoryItemType::Body) {
            // Fresh: 10 hp and 5 armor; around the mail: up to 100 and 10 either way.
            EXPECT_GE(item.stats.maxHp, 1);
            // The spread is a quarter of the worn value around the fresh one: 400 / 4 = 100 gives
            // at most 10 + 100 = 110 hp, and 40 / 4 = 10 gives at most 5 + 10 = 15 armor. Results
            // under 1 are raised to 1.
            EXPECT_LE(item.stats.maxHp, 110);
            EXPECT_LE(item.stats.armor, 15);
            if (item.stats.maxHp > 20 || item.stats.armor > 6) sawBodyAroundMail = true;
        } else if (type == InventoryItemType::Head) {
            EXPECT_EQ(item.stats.maxHp, 10) << "nothing worn on the head: a fresh item";
            EXPECT_FLOAT_EQ(item.stats.armor, 5);
        }
    }
    EXPECT_TRUE(sawBodyAroundMail);
}

// The level's item store with the real choice screen (one tile) and the hero loop that hands over the
// hero.
class LevelInventoryTest : public DropInventoryTest {
protected:
    LevelInventoryTest() {
        // Lives until the constructor ends, so it spans the creation and wiring of all the objects
        // below.
        ActivationBatch batch;
        loop = GameObject::Create("PlayerLoop")->AddComponent<PlayerLoopController>();
        loop->player = hero;
        // The loop is here to supply the hero, not to run.
        loop->SetEnabled(false);
        GameObject* screen = GameObject::CreateUI("ItemSelector");
        selector = screen->AddComponent<ItemSelectorControllerUI>();
        selector->buildSelectionUI = &screen->transform();
        GameObject* tileGo = GameObject::CreateUI("Tile", &screen->transform());
        tile = tileGo->AddComponent<InventorySelectionItemUI>();
        tile->equipButton = GameObject::CreateUI("Take", &tileGo->transform())->AddComponent<Button>();
        selector->itemUIs = {tile};
        GameObject::Create("LevelUI")->AddComponent<LevelUI>()->itemSelectorUI = selector;
        store = GameObject::Create("LevelInventory")->AddComponent<LevelInventoryController>();
    }
    // Each test calls this itself, because the test framework does not. The frame must run before
    // the store is used; the checks then confirm that it found the screen and the hero's
    // inventory. A failed ASSERT here leaves this helper but not the calling test.
    void Start() {
        engine.RunFrames(1);
        ASSERT_EQ(store->itemSelector(), selector);
        ASSERT_EQ(store->playerInventory(), inventory);
    }

    PlayerLoopController* loop = nullptr;
    ItemSelectorControllerUI* selector = nullptr;
    InventorySelectionItemUI* tile = nullptr;
    LevelInventoryController* store = nullptr;
};

TEST_F(LevelInventoryTest, DropsCollectUntilTheChoiceScreenHidesEvenWhileItIsOpen) {
    Start();
    enemy->SetAsDropCreator(inventory);
    EXPECT_FALSE(store->HasChoice());
    enemy->CreateDrop();
    enemy->CreateDrop();
    ASSERT_EQ(store->collectedItems, drops) << "in drop order";
    EXPECT_TRUE(store->HasChoice());

    int done = 0;
    // Starts at a value other than 0, so a 0 later can only have been written by the callback.
    size_t collectedWhenDone = 99;
    IPlayerChoice* choice = store;
    choice->ShowChoice([&] {
        ++done;
        collectedWhenDone = store->collectedItems.size();
    });
    EXPECT_TRUE(selector->shown());
    enemy->CreateDrop();  // while the screen is open
    EXPECT_EQ(store->collectedItems.size(), 3u);
    EXPECT_EQ(done, 0) << "the loop waits for the screen";

    // Hiding the screen ends the choice: the store empties its list, including the item dropped
    // meanwhile, and then calls back. In the other order the callback would still see three items.
    selector->Hide();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(collectedWhenDone, 0u) << "emptied before the loop goes on";
    EXPECT_TRUE(store->collectedItems.empty());
    EXPECT_FALSE(store->HasChoice());
    selector->Hide();
    EXPECT_EQ(done, 1) << "each listener runs once";
}

TEST_F(LevelInventoryTest, TakingAnItemOnTheScreenWearsItAndEndsTheChoice) {
    Start();
    auto sword = Item(InventoryItemType::Weapon, 2, 0, 0, "sword");
    sword->stats.baseAttackDamage = 12;
    store->AddItem(sword);
    int done = 0;
    store->PlayerItemSelection([&] { ++done; });
    ASSERT_EQ(selector->currentItems().size(), 1u);
    // One click sets off the whole chain: the sword is worn, its 12 damage raises the hero's 30 to
    // 42, no item is left to offer, the screen closes and the callback runs.
    tile->equipButton->onClick.Invoke();
    EXPECT_EQ(inventory->GetItemInfo(InventoryItemType::Weapon), sword.get());
    EXPECT_EQ(stats->stats.baseAttackDamage, 42);
    EXPECT_EQ(done, 1) << "the last item taken closes the screen";
    EXPECT_TRUE(store->collectedItems.empty());
}

TEST_F(LevelInventoryTest, ADestroyedStoreStopsCollecting) {
    Start();
    // Counts the fixture's own listener as well as the store's, hence the comparison with one less
    // instead of with 0.
    const int listeners = DropController::onItemDrop.ListenerCount();
    Destroy(&store->gameObject());
    // The listener count is read after a frame has passed, so the test does not demand that
    // Destroy takes effect at once.
    engine.RunFrames(1);
    EXPECT_EQ(DropController::onItemDrop.ListenerCount(), listeners - 1);
    enemy->SetAsDropCreator(inventory);
    enemy->CreateDrop();
    EXPECT_EQ(drops.size(), 1u) << "the drop itself still happens";
}

}  // namespace
}  // namespace lw
