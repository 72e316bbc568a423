// The rules of the power screens on small fixtures: the sort keys and the two orders (equal keys keep
// their order), which groups can be fused, the fuse screen's placing and refusals, the upgrade price at
// both ends of the cost table, the strength summary's arithmetic and a cooldown card turn by turn.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/StatsController.h"
#include "engine/core/Engine.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "powers/InventoryItemsController.h"
#include "powers/InventorySortController.h"
#include "powers/MenuPlayerStats.h"
#include "powers/PowerCooldownUI.h"
#include "powers/PowerDescriptionController.h"
#include "powers/PowerFuseController.h"
#include "powers/PowerUI.h"
#include "powers/PowerUpgradeSettings.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"
#include "support/UiTestSupport.h"

namespace lw {
namespace {

// Each call makes a new object, so two powers with equal fields still differ by pointer, and the
// order checks rely on that. The cooldown is fixed at 3, which is the number the cooldown card
// test counts down from.
std::shared_ptr<AttackSettings> Atk(Element e, bool area, int rareness, int damage = 10, int level = 1) {
    auto a = std::make_shared<AttackSettings>();
    a->element = e;
    a->area = area;
    a->rareness = rareness;
    a->damage = damage;
    a->level = level;
    a->cooldown = 3;
    return a;
}

// Takes no area flag, since a defence is a kind of its own in the sort. The percent is the number
// that the strength summary adds for a defence, so that test passes a small 3 instead of the
// default 20.
std::shared_ptr<DefenceSettings> Def(Element e, int rareness, float percent = 20, int level = 1) {
    auto d = std::make_shared<DefenceSettings>();
    d->element = e;
    d->rareness = rareness;
    d->defencePercent = percent;
    d->level = level;
    return d;
}

// A power list under a canvas, entries from the object pool as the menu makes them, and a save system.
class PowerListFixture : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine and the store already exist when
    // the first object is created. The pool key has to be registered before the first Add, and the
    // one frame at the end lets the new components run before a test uses them.
    PowerListFixture() {
        GameObject::Create("Save")->AddComponent<SaveLoadSystem>(store);
        canvas = test::MakeCanvas();
        // The factory wires what an entry needs on its own: a button for the tap and a separate
        // image for the fuse mark. It captures nothing, so it holds no pointer into the fixture.
        ObjectPool::Get().Register(PowerUI::kPoolKey, [](Transform* parent) {
            GameObject* go = GameObject::CreateUI("Power", parent);
            go->AddComponent<Image>();
            auto* card = go->AddComponent<PowerUI>();
            card->button = go->AddComponent<Button>();
            card->fuseIcon = test::MakeImageAt(&go->transform(), "Fuse", {0, 0, 10, 10});
            return go;
        });
        GameObject* host = GameObject::CreateUI("List", &canvas->transform());
        content = &GameObject::CreateUI("Content", &host->transform())->transform();
        inv = host->AddComponent<InventoryItemsController>();
        inv->invContent = content;
        sorter = host->AddComponent<InventorySortController>();
        // The sorter works on the same list object that Add fills. The list keeps the saved order
        // in unequipedItems, while sorting changes the order of the children under content.
        sorter->invItems = inv;
        engine.RunFrames(1);
    }
    PowerUI* Add(std::shared_ptr<PowerSettings> p) { return inv->AddItem(std::move(p)); }
    // The list as shown: each entry's power, in screen order.
    std::vector<const PowerSettings*> Shown() const {
        // Returns raw pointers so that a comparison is by identity: two powers with the same
        // fields can still be told apart, which is what shows whether equal keys kept their order.
        std::vector<const PowerSettings*> out;
        for (Transform* t : content->children())
            out.push_back(t->gameObject().GetComponent<PowerUI>()->power.get());
        return out;
    }

    // Declared first, so it is built before the constructor body creates objects and destroyed
    // after the members below. The raw pointers there own nothing.
    Engine engine;
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    Canvas* canvas = nullptr;
    Transform* content = nullptr;
    InventoryItemsController* inv = nullptr;
    InventorySortController* sorter = nullptr;
};

// The expected keys fit kind times 100 plus element times 10 minus rareness, with defence 0,
// target 1, area 2 and Fire 1, Earth 2, Water 3. An Earth target attack of rareness 1 gives 100 +
// 20 - 1 = 119, and a Water defence of rareness 2 gives 30 - 2 = 28. Subtracting the rareness is
// what puts the rarer of two like powers first.
TEST_F(PowerListFixture, TheSortKeyOrdersByKindElementAndHigherRarenessFirst) {
    struct Case {
        std::shared_ptr<PowerSettings> power;
        int key;
    } cases[] = {{Def(Element::Fire, 0), 10},          {Def(Element::Water, 2), 28},
                 {Atk(Element::Earth, false, 1), 119}, {Atk(Element::Fire, true, 0), 210},
                 {Atk(Element::Water, true, 3), 227},  {nullptr, 1000}};
    for (const Case& c : cases) {
        // The last case adds an entry without a power. Its key of 1000 lies above the keys of the
        // real powers here, so such an entry sorts to the end.
        PowerUI* entry = Add(c.power);
        EXPECT_EQ(InventorySortController::OrderTypeElementRareness(entry), c.key);
    }
    // A null entry gets the same key as an entry with no power, so the key function has to test
    // both pointers.
    EXPECT_EQ(InventorySortController::OrderTypeElementRareness(nullptr), 1000);
}

TEST_F(PowerListFixture, TheEquipOrderKeepsTheListsOrderAmongEqualKeys) {
    // Loaded as the save has them (defences first): Fire r0, Water r2, then Earth target r1, Fire area r0,
    // and two equal Fire target attacks of different levels.
    auto fireDef = Def(Element::Fire, 0), waterDef = Def(Element::Water, 2);
    auto earth = Atk(Element::Earth, false, 1), fireArea = Atk(Element::Fire, true, 0);
    auto boltA = Atk(Element::Fire, false, 0, 10, 5), boltB = Atk(Element::Fire, false, 0, 10, 1);
    for (auto p :
         std::vector<std::shared_ptr<PowerSettings>>{fireArea, boltA, fireDef, earth, boltB, waterDef})
        Add(p);
    // In the order added the keys are 210, 110, 10, 119, 110 and 28, and sorted they are 10, 28,
    // 110, 110, 119 and 210. The two 110s are the bolts: boltA was added first and stays first
    // although its level is higher, so the sort has to be stable and the level must not enter the
    // key.
    sorter->SortEquip();
    EXPECT_EQ(Shown(), (std::vector<const PowerSettings*>{fireDef.get(), waterDef.get(), boltA.get(),
                                                          boltB.get(), earth.get(), fireArea.get()}));
    // The object names follow the screen position after sorting, not the order in which the
    // entries were added.
    EXPECT_EQ(content->children()[0]->gameObject().name(), "Power0");
    EXPECT_EQ(content->children()[5]->gameObject().name(), "Power5");
    // The list itself keeps the order they came in (the saved order).
    EXPECT_EQ(inv->unequipedItems.front()->power, fireArea);
}

TEST_F(PowerListFixture, TheFuseOrderPutsFusableGroupsFirstWithTheirMarks) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<PowerSettings>> powers;
        std::vector<int> shownIndex;  // into `powers`, in screen order
        std::vector<bool> marks;      // by index into `powers`
    };
    // A function and not one shared power, so that the three copies are separate objects and their
    // order on screen can be checked.
    auto r2 = [] { return Atk(Element::Fire, false, 2); };
    // A group needs three powers of the same kind, element and rareness below the top one. In the
    // first case the r3 attack has key 107 and the r2 ones 108, so by key alone index 0 would
    // lead; being fusable moves 1, 2, 3 ahead of it. In the second case nothing is fusable, and
    // the order 1, 2, 3, 0 comes from the keys alone, 17 before 20.
    const std::vector<Case> cases = {
        {"three r2 and one r3 of one power",
         {Atk(Element::Fire, false, 3), r2(), r2(), r2()},
         {1, 2, 3, 0},
         {false, true, true, true}},
        {"three at the top rareness are not fusable",
         {Def(Element::Earth, 0), Def(Element::Earth, 3), Def(Element::Earth, 3), Def(Element::Earth, 3)},
         {1, 2, 3, 0},
         {false, false, false, false}},
        {"two identical powers show no mark",
         {Atk(Element::Water, true, 0), Atk(Element::Water, true, 0)},
         {0, 1},
         {false, false}},
        {"the fusable group comes before a smaller key",
         {Def(Element::Fire, 0), Atk(Element::Earth, true, 1), Atk(Element::Earth, true, 1),
          Atk(Element::Earth, true, 1)},
         {1, 2, 3, 0},
         {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the list between cases; otherwise Shown would also return the powers of the case
        // before.
        inv->DespawnItems();
        std::vector<PowerUI*> entries;
        // The entries are kept in the order of the powers, so the marks below are checked by power
        // and not by the place it was sorted to.
        for (auto& p : c.powers) entries.push_back(Add(p));
        sorter->SortFuse();
        std::vector<const PowerSettings*> expected;
        for (int i : c.shownIndex) expected.push_back(c.powers[static_cast<size_t>(i)].get());
        EXPECT_EQ(Shown(), expected);
        for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->fusable(), c.marks[i]) << i;
        // The marks sit on the entries, which both orders share, so switching the order has to
        // remove them or they would stay on.
        sorter->SortEquip();
        for (PowerUI* e : entries) EXPECT_FALSE(e->fusable()) << "the equip order clears the marks";
    }
}

// The fuse screen with three slots over the list.
class FuseFixture : public PowerListFixture {
protected:
    // The base constructor has already run, so the canvas, the list and the sorter exist. The
    // slots use the same PowerUI type as the list entries and start with no power; their order in
    // powersToFuse is the order in which they are filled.
    FuseFixture() {
        GameObject* host = GameObject::CreateUI("Craft", &canvas->transform());
        fuse = host->AddComponent<PowerFuseController>();
        fuse->sorter = sorter;
        for (int i = 0; i < 3; ++i) {
            GameObject* go =
                &test::MakeImageAt(&host->transform(), "Slot", {i * 300.0f, 0, 260, 300})->gameObject();
            auto* slot = go->AddComponent<PowerUI>();
            slot->button = go->AddComponent<Button>();
            fuse->powersToFuse.push_back(slot);
        }
        fuse->fuseButton = test::MakeImageAt(&host->transform(), "Fuse", {0, 400, 300, 100})
                               ->gameObject()
                               .AddComponent<Button>();
        // The refusals have separate callbacks. Writing them into one list lets a test check the
        // reasons together with their order.
        fuse->onWrongPower.Add([this] { said.push_back("power"); });
        fuse->onWrongRareness.Add([this] { said.push_back("rareness"); });
        fuse->onTopRareness.Add([this] { said.push_back("top"); });
        fuse->onItemInteraction.Add([this] { ++interactions; });
        engine.RunFrames(1);
    }
    // The tests call this after their last Add, because it is what gives the listed entries their
    // tap action.
    void Bind() { fuse->SetupCallbacks(*inv); }
    // Goes through the button, so the wiring made by Bind is tested along with the placing rules.
    void TapEntry(PowerUI* e) { e->button->Press(); }
    PowerUI* Slot(int i) { return fuse->powersToFuse[static_cast<size_t>(i)]; }

    PowerFuseController* fuse = nullptr;
    std::vector<std::string> said;
    int interactions = 0;
};

TEST_F(FuseFixture, OnlyTheSamePowerAtTheSameRarenessGoesInAndTheFirstPlacedGrows) {
    PowerUI* a = Add(Atk(Element::Fire, false, 0, 12, 4));
    PowerUI* b = Add(Atk(Element::Fire, false, 0, 10));
    PowerUI* c = Add(Atk(Element::Fire, false, 0, 10));
    PowerUI* area = Add(Atk(Element::Fire, true, 0));
    PowerUI* rare = Add(Atk(Element::Fire, false, 1));
    PowerUI* water = Add(Atk(Element::Water, false, 0));
    Bind();
    // The first tap fills slot 0 and sets what the others are compared with. The area attack and
    // the Water attack are then refused as another power, the rareness 1 attack for its rareness
    // alone.
    TapEntry(a);
    TapEntry(area);
    TapEntry(rare);
    TapEntry(water);
    EXPECT_EQ(said, (std::vector<std::string>{"power", "rareness", "power"}));
    EXPECT_FALSE(Slot(1)->power) << "the refused ones go nowhere";
    // With b in slot 1 only two of three slots are filled, so the fuse button stays off.
    TapEntry(b);
    EXPECT_FALSE(fuse->fuseButton->interactable());
    // Taking the middle one out and putting the last in keeps slot 0's power the survivor.
    TapEntry(b);
    EXPECT_FALSE(b->selected());
    // Slots fill in tap order and not in list order: c takes the free slot 1 and b, tapped last,
    // gets slot 2.
    TapEntry(c);
    TapEntry(b);
    EXPECT_EQ(Slot(1)->power, c->power);
    EXPECT_EQ(Slot(2)->power, b->power);
    ASSERT_TRUE(fuse->fuseButton->interactable());
    fuse->fuseButton->Press();
    EXPECT_EQ(a->power->rareness, 1);
    // 24 is twice the survivor's own 12. Adding up the three damages would give 32, so the
    // strength of the consumed powers does not count.
    EXPECT_EQ(std::dynamic_pointer_cast<AttackSettings>(a->power)->damage, 24);
    EXPECT_EQ(a->power->level, 4) << "the survivor keeps its own level";
    // The survivor stays in slot 0, and its rareness is raised on the same object that the list
    // entry holds. Only the two consumed powers leave the list, so six entries become four.
    EXPECT_EQ(Slot(0)->power, a->power);
    EXPECT_FALSE(Slot(1)->power);
    EXPECT_FALSE(Slot(2)->power);
    EXPECT_FALSE(inv->Lists(b));
    EXPECT_FALSE(inv->Lists(c));
    EXPECT_EQ(inv->unequipedItems.size(), 4u);
    EXPECT_EQ(interactions, 1);
    fuse->fuseButton->Press();  // not interactable: nothing
    fuse->Fuse();               // and from code: nothing without three placed
    EXPECT_EQ(a->power->rareness, 1);
    EXPECT_EQ(interactions, 1);
}

TEST_F(FuseFixture, ASetAtTheTopRarenessIsRefusedWithItsReasonAndChangesNothing) {
    std::vector<PowerUI*> top;
    for (int i = 0; i < 3; ++i) top.push_back(Add(Def(Element::Earth, 3, 80)));
    Bind();
    for (PowerUI* e : top) TapEntry(e);
    // Three equal powers at rareness 3 pass the parts check and can be placed. The refusal comes
    // from Fuse itself, and it has to come before anything is consumed.
    ASSERT_TRUE(fuse->CheckParts());
    fuse->Fuse();
    EXPECT_EQ(said, std::vector<std::string>{"top"});
    EXPECT_EQ(inv->unequipedItems.size(), 3u);
    EXPECT_EQ(top[0]->power->rareness, 3);
    EXPECT_EQ(interactions, 0);
}

TEST_F(FuseFixture, LeavingTheScreenGivesEveryPlacedPowerBackToTheList) {
    PowerUI* a = Add(Def(Element::Water, 1));
    PowerUI* b = Add(Def(Element::Water, 1));
    Bind();
    TapEntry(a);
    TapEntry(b);
    // Entering empties the slots and clears the selection on the entries. Both are needed: a tap
    // on an entry that still counted as placed would take it out instead of putting it in.
    fuse->OnEnter(0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Slot(i)->power) << i;
    EXPECT_FALSE(a->selected());
    EXPECT_FALSE(b->selected());
    TapEntry(b);  // its tap action is the insert again
    // The power lands in slot 0 although it was in slot 1 before, which shows that the earlier
    // slots are free too.
    EXPECT_EQ(Slot(0)->power, b->power);
}

// The price is the table entry at level minus 1: level 3 reads index 2, which is 150, so 200 coins
// leave 50 and 149 are refused. Level 10 still shows the last entry, 900, but cannot be bought
// with any sum. Level 12 points past the ten entries and gives -1.
TEST_F(PowerListFixture, TheUpgradePriceComesFromTheTableByLevelAndStopsAtTheLastLevel) {
    GameObject* host = GameObject::CreateUI("Description", &canvas->transform());
    auto* d = host->AddComponent<PowerDescriptionController>();
    d->costs = {50, 100, 150, 200, 300, 400, 550, 700, 900, 900};
    PowerUpgradeSettings upgrade;
    d->settings = &upgrade;
    d->upgradeButton =
        test::MakeImageAt(&host->transform(), "Up", {0, 0, 10, 10})->gameObject().AddComponent<Button>();
    d->upgradeCostText = test::MakeRectAt(&host->transform(), "Price", {0, 0, 10, 10})->AddComponent<Text>();
    engine.RunFrames(1);
    struct Case {
        int level;
        int coins;
        int price;  // -1: none shown
        bool allowed;
        int coinsAfter;
        int levelAfter;
    } cases[] = {
        {1, 50, 50, true, 0, 2},    {3, 200, 150, true, 50, 4},         {3, 149, 150, false, 149, 3},
        {9, 900, 900, true, 0, 10}, {10, 99999, 900, false, 99999, 10}, {12, 99999, -1, false, 99999, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PowerUI* entry = Add(Atk(Element::Earth, false, 0, 20, c.level));
        // The coins live in the shared save data and carry over between cases, so each case sets
        // its own amount first.
        SLS::Data().Game.Coins.SetValue(c.coins);
        d->ShowDescription(entry);
        EXPECT_EQ(d->UpgradeCost(), c.price);
        EXPECT_EQ(d->upgradeButton->interactable(), c.allowed);
        // Called directly even where the button is off, so the method has to refuse by itself;
        // otherwise coins or level would change in the refused cases.
        d->UpgradePower();
        EXPECT_EQ(SLS::Data().Game.Coins.Value(), c.coinsAfter);
        EXPECT_EQ(entry->power->level, c.levelAfter);
    }
}

// A power adds its own number, 10 for each level and 20 for each rareness, on top of the base
// damage. The defence of 3 at level 2 and rareness 1 gives 3 + 20 + 20 = 43, the attack of 20 at
// level 1 gives 30, and with the base 10 that makes 83.
TEST(MenuPlayerStatsTest, TheAttackNumberAddsEachPowersNumberLevelAndRareness) {
    Engine engine;
    GameObject* go = GameObject::Create("Summary");
    auto* stats = go->AddComponent<StatsController>();
    auto* summary = go->AddComponent<MenuPlayerStats>();
    summary->stats = stats;
    summary->attackText = go->AddComponent<Text>();
    stats->stats.baseAttackDamage = 10;
    stats->stats.SetDefence(Def(Element::Fire, 1, 3.0f, 2));
    stats->stats.AddAttack(Atk(Element::Earth, false, 0, 20, 1));
    summary->DisplayDamage();
    EXPECT_EQ(summary->attackText->text(), "83") << "10 + (3 + 20 + 20) + (20 + 10 + 0)";
}

TEST(PowerCooldownUITest, AnAttackOfCooldownThreeCountsThreeTwoOneThenFull) {
    Engine engine;
    GameObject* go = GameObject::CreateUI("Card", &test::MakeCanvas()->transform());
    auto* card = go->AddComponent<PowerCooldownUI>();
    card->icon = test::MakeImageAt(&go->transform(), "Icon", {0, 0, 10, 10});
    card->topIcon = test::MakeImageAt(&go->transform(), "Fill", {0, 0, 10, 10});
    card->cooldownText = test::MakeRectAt(&go->transform(), "Turns", {0, 0, 10, 10})->AddComponent<Text>();
    card->LoadUI(Atk(Element::Fire, false, 0));
    // Loading a power only dims the icon to a quarter; the count starts with SetFillEmpty in the
    // first step.
    EXPECT_FLOAT_EQ(card->icon->color.a, 0.25f);
    // The text shows the turns left and the fill the share already waited: after one step of three
    // that is "2" and 1/3. At zero the text is blank and not "0". The fifth step repeats the
    // fourth, so further turns must not push the fill past 1 or the text below zero.
    struct Step {
        void (PowerCooldownUI::*call)();
        const char* text;
        float fill;
    } steps[] = {{&PowerCooldownUI::SetFillEmpty, "3", 0},
                 {&PowerCooldownUI::SetFillPlusOne, "2", 1.0f / 3},
                 {&PowerCooldownUI::SetFillPlusOne, "1", 2.0f / 3},
                 {&PowerCooldownUI::SetFillPlusOne, "", 1},
                 {&PowerCooldownUI::SetFillPlusOne, "", 1}};
    for (const Step& s : steps) {
        (card->*s.call)();
        EXPECT_EQ(card->cooldownText->text(), s.text);
        EXPECT_NEAR(card->topIcon->fillAmount, s.fill, 1e-5f);
    }
    // Emptying hides the fill through its alpha and drops the power. A later SetFillEmpty then has
    // no cooldown to show and must leave the text blank.
    card->EmptyUI();
    EXPECT_EQ(card->topIcon->color.a, 0);
    card->SetFillEmpty();
    EXPECT_EQ(card->cooldownText->text(), "") << "an empty card counts nothing";
}

}  // namespace
}  // namespace lw
