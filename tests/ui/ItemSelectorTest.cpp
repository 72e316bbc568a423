// The item choice: the stat lines of a tile, and the screen as the level builds it, taking items through
// the tiles' real buttons with the hero's real inventory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/ColorSettings.h"
#include "combat/StatsController.h"
#include "content/LevelScreens.h"
#include "content/LevelScreensSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "powers/InventoryController.h"
#include "ui/BlurControllerUI.h"
#include "ui/InventoryItemUI.h"
#include "ui/InventorySelectionItemUI.h"
#include "ui/ItemSelectorControllerUI.h"

namespace lw {
namespace {

// Colours chosen so that every channel and the alpha show in the hex.
constexpr Color kRegular = Color::Rgb(0xC9CFDB);
constexpr Color kPositive = Color::Rgb(0x5BD96B);
// An alpha of 128 / 255 is written as 80 in hex, so a lost alpha would show.
constexpr Color kNegative = Color::Rgb(0xF25C5C, 128 / 255.0f);
constexpr Color kEmptyOutline = Color::Rgb(0x3A4670);
constexpr Color kEmptyBackground = Color::Rgb(0x1F2A48);
constexpr Color kRareness[4] = {Color::Rgb(0xB8C0CC), Color::Rgb(0x4FA3FF), Color::Rgb(0xB36BFF),
                                Color::Rgb(0xFFB02E)};

std::unique_ptr<ColorSettings> Colors() {
    auto c = std::make_unique<ColorSettings>();
    c->regularText = kRegular;
    c->positiveText = kPositive;
    c->negativeText = kNegative;
    c->emptyOutline = kEmptyOutline;
    c->emptyBackground = kEmptyBackground;
    c->rareness = {kRareness[0], kRareness[1], kRareness[2], kRareness[3]};
    return c;
}

// Filled by position in the tests: {0, 15, 7, 0.1f, 0} is 15 hp, 7 armor, a dodge of 0.1 and
// nothing else. This is not the order in which the lines appear.
struct Bonus {
    int damage = 0;
    int hp = 0;
    float armor = 0;
    float dodge = 0;
    int regen = 0;
};

// Sets the five stats the tile can show and leaves the rest at their defaults. Shared ownership
// lets the offer, the inventory and the test hold the same item, so tests can compare addresses.
std::shared_ptr<InventoryItemInfo> Item(InventoryItemType type, Bonus b, int rareness = 0,
                                        const char* icon = "visored-helm") {
    auto item = std::make_shared<InventoryItemInfo>();
    item->itemType = type;
    item->icon = icon;
    item->rareness = rareness;
    item->stats.baseAttackDamage = b.damage;
    item->stats.maxHp = b.hp;
    item->stats.armor = b.armor;
    item->stats.dodge = b.dodge;
    item->stats.regenHp = b.regen;
    return item;
}

const std::string P = "color=#5BD96BFF";  // positive
// The alpha digits 80 come from kNegative; these strings have to change together with the colours
// above.
const std::string N = "color=#F25C5C80";  // negative, half transparent
const std::string R = "color=#C9CFDBFF";  // regular

// StatsText writes the stats in the order damage, hp, armor, dodge, regeneration, which are
// sprites 1, 4, 2, 3 and 0. A line shows the item's value, or the difference from the worn item,
// with dodge multiplied by 100.
TEST(ItemStatLinesTest, LinesKeepTheirOrderPiecesColoursAndSigns) {
    auto colors = Colors();
    struct Case {
        const char* what;
        Bonus item;
        // False passes null for the worn item and leaves wornItem out of account.
        bool worn;
        Bonus wornItem;
        std::string expected;
    } cases[] = {
        {"new head, nothing worn",
         {0, 15, 7, 0.1f, 0},
         false,
         {},
         "<sprite=4 " + P + "><" + P + ">+15\n<sprite=2 " + P + "><" + P + ">+7\n<sprite=3 " + P + "><" + P +
             ">+10\n"},
        {"against a worn head with 20 hp and 7 armor",
         {0, 15, 7, 0.1f, 0},
         true,
         {0, 20, 7, 0, 0},
         "<sprite=4 " + N + "><" + N + ">-5\n<sprite=2 " + R + "><" + R + ">~0\n<sprite=3 " + P + "><" + P +
             ">+10\n"},
        {"all five in order; regeneration indented and last, without a break",
         {3, 1, 0.5f, 0.25f, 2},
         false,
         {},
         "<sprite=1 " + P + "><" + P + ">+3\n<sprite=4 " + P + "><" + P + ">+1\n<sprite=2 " + P + "><" + P +
             ">+0.5\n<sprite=3 " + P + "><" + P + ">+25\n  <sprite=0 " + P + "><" + P + ">+2"},
        {"a stat only the worn item has still shows, as a loss",
         {4, 0, 0, 0, 0},
         true,
         {4, 0, 3, 0.5f, 1},
         "<sprite=1 " + R + "><" + R + ">~0\n<sprite=2 " + N + "><" + N + ">-3\n<sprite=3 " + N + "><" + N +
             ">-50\n  <sprite=0 " + N + "><" + N + ">-1"},
        {"zero and negative values of a new item are left out",
         {-2, 0, 0, 0, 5},
         false,
         {},
         "  <sprite=0 " + P + "><" + P + ">+5"},
        {"nothing above zero anywhere: no lines", {0, 0, 0, 0, 0}, true, {0, -5, 0, 0, 0}, ""},
        {"differences keep fractions",
         {0, 0, 2.25f, 0, 0},
         true,
         {0, 0, 7.5f, 0, 0},
         "<sprite=2 " + N + "><" + N + ">-5.25\n"},
    };
    // A line is written when the item or the worn one has the stat above zero. Hp 15 against 20
    // gives -5 in the negative colour, armor 7 against 7 gives ~0 in the regular one, and damage
    // -2 with nothing worn gives no line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = Item(InventoryItemType::Head, c.item);
        auto worn = Item(InventoryItemType::Head, c.wornItem);
        EXPECT_EQ(InventorySelectionItemUI::StatsText(*item, c.worn ? worn.get() : nullptr, *colors),
                  c.expected);
    }
}

TEST(ItemStatLinesTest, NumbersAndColoursAreWrittenAsTheLinesNeedThem) {
    // Up to seven significant digits, without an exponent or trailing zeros: 1234567 comes out
    // whole and a third is cut to 0.3333333. The products by 100 are there because dodge is shown
    // that way, and 0.1f has no exact binary form.
    struct NumberCase {
        float value;
        const char* text;
    } numbers[] = {{15, "15"}, {7.5f, "7.5"},        {0.1f * 100, "10"}, {0.05f * 100, "5"},
                   {0, "0"},   {1234567, "1234567"}, {0.125f, "0.125"},  {1.0f / 3, "0.3333333"}};
    for (const NumberCase& c : numbers)
        EXPECT_EQ(InventorySelectionItemUI::Number(c.value), c.text) << c.value;
    // Half alpha is 0.5 * 255 = 127.5, rounded up to 128, which is 80 in hex.
    EXPECT_EQ(InventorySelectionItemUI::Hex(Color(1, 0, 0, 0.5f)), "FF000080");
    EXPECT_EQ(InventorySelectionItemUI::Hex(Color::Rgb(0x0A0B0C)), "0A0B0CFF") << "two digits per channel";
    EXPECT_EQ(InventorySelectionItemUI::Hex(Color(2, -1, 0, 1)), "FF0000FF") << "out of range channels clamp";
}

// The level's screens with the hero's inventory; the hero wears a Head item with 20 hp and 7 armor.
class ItemSelectorTest : public ::testing::Test {
protected:
    // The colour database is made current before the screens are built, and the worn item is on
    // before the first offer, so the first tiles already compare with it. worn has its value by
    // then because member initialisers run before this body.
    ItemSelectorTest() {
        db.Add(Colors());
        AssetDatabase::SetCurrent(&db);
        // The position in this list is the sprite number in the stat lines, so sprite 0
        // (regeneration) is heart-plus and sprite 4 (hp) is heart-drop.
        settings.statSprites = {"heart-plus", "crossed-swords", "checked-shield", "dodging", "heart-drop"};
        // Four, so that offers of three and of six fall on either side of the row's size.
        settings.itemTiles = 4;
        screens = LevelScreensBuilder::Build(settings);
        GameObject* hero = GameObject::Create("Hero");
        hero->AddComponent<StatsController>();
        inventory = hero->AddComponent<InventoryController>();
        inventory->EquipItem(worn);
        selector = screens.itemSelector;
        selector->onHide.Add([this] { ++hides; });
        engine.RunFrames(1);  // Start: the done button is wired, the blur switched off
    }
    // The static pointer is cleared here, while db is still alive; members are destroyed after
    // this body.
    ~ItemSelectorTest() override { AssetDatabase::SetCurrent(nullptr); }

    // The action puts the item on for real, so tiles redrawn after a tap compare with what the
    // hero now wears. equips counts the calls.
    void Offer(const std::vector<std::shared_ptr<InventoryItemInfo>>& items) {
        selector->Setup(items, inventory, [this](const std::shared_ptr<InventoryItemInfo>& item) {
            ++equips;
            inventory->EquipItem(item);
        });
    }
    // Null for an index outside the row; the helpers below do not check, so they need a valid one.
    InventorySelectionItemUI* Tile(int i) { return selector->GetItemUI(i); }
    std::string Stats(int i) { return Tile(i)->statsText->text(); }
    bool Active(int i) { return Tile(i)->gameObject().activeInHierarchy(); }
    bool Tappable(int i) { return Tile(i)->equipButton->IsInteractable(); }
    bool Shaded() { return BlurControllerUI::bg.get() && BlurControllerUI::bg->activeSelf(); }
    static std::string Hp(const std::string& c, const std::string& value) {
        return "<sprite=4 " + c + "><" + c + ">" + value + "\n";
    }

    Engine engine;
    AssetDatabase db;
    LevelScreensSettings settings;
    LevelScreens screens;
    InventoryController* inventory = nullptr;
    ItemSelectorControllerUI* selector = nullptr;
    std::shared_ptr<InventoryItemInfo> worn = Item(InventoryItemType::Head, {0, 20, 7, 0, 0}, 1);
    int hides = 0;
    int equips = 0;
};

TEST_F(ItemSelectorTest, TheLinesRenderAsColouredSymbolsAndNumbers) {
    // The hero wears nothing on the body, so both stats show in full as gains.
    Offer({Item(InventoryItemType::Body, {0, 15, 0, 0, 3}, 2)});
    Text* text = Tile(0)->statsText;
    const std::vector<RichSpan>& spans = text->spans();
    ASSERT_EQ(spans.size(), 4u) << "symbol, number, symbol, number: no tag is left as text";
    EXPECT_EQ(text->SpriteNameOf(spans[0]), "heart-drop");
    // The line break and the two spaces that indent regeneration have no tag between them and the
    // number, so they belong to the same span.
    EXPECT_EQ(spans[1].text, "+15\n  ");
    EXPECT_EQ(text->SpriteNameOf(spans[2]), "heart-plus");
    EXPECT_EQ(spans[3].text, "+3");
    for (const RichSpan& s : spans) {
        ASSERT_TRUE(s.hasColor);
        EXPECT_EQ(InventorySelectionItemUI::Hex(s.color), "5BD96BFF")
            << "the symbol takes the number's colour";
    }
    EXPECT_EQ(text->plainText(), "+15\n  +3");
}

TEST_F(ItemSelectorTest, ATileShowsTheItemInItsRarenessAndTakingItWearsItAtOnce) {
    auto legendary = Item(InventoryItemType::Weapon, {6, 0, 0, 0, 0}, 3, "broadsword");
    Offer({legendary});
    EXPECT_TRUE(selector->shown());
    EXPECT_TRUE(Shaded()) << "the world behind is blurred";
    InventorySelectionItemUI* tile = Tile(0);
    InventoryItemUI* picture = tile->itemUI;
    EXPECT_EQ(picture->itemIcon->sprite, "broadsword");
    EXPECT_EQ(picture->itemIcon->color, Color::White());
    EXPECT_EQ(picture->itemOutline->rimColor, kRareness[3]);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(tile->rarenessVfx[static_cast<size_t>(r)]->activeSelf(), r == 3)
            << "effect of rareness " << r;
    EXPECT_EQ(Stats(0), "<sprite=1 " + P + "><" + P + ">+6\n") << "no weapon worn: everything is new";

    // One tap runs the whole chain: the action equips the item, the tile is emptied, and with
    // nothing left to take the screen closes and raises onHide.
    tile->equipButton->Press();
    EXPECT_EQ(equips, 1);
    EXPECT_EQ(inventory->GetItemInfo(InventoryItemType::Weapon), legendary.get());
    EXPECT_FALSE(selector->shown()) << "the only item taken: the screen closes";
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(Shaded());
    EXPECT_TRUE(selector->currentItems().empty());
}

TEST_F(ItemSelectorTest, TakingTheSecondOfThreeComparesTheOthersWithTheNewWornItem) {
    auto weak = Item(InventoryItemType::Head, {0, 10, 0, 0, 0}, 0);
    auto better = Item(InventoryItemType::Head, {0, 25, 0, 0, 0}, 2);
    auto best = Item(InventoryItemType::Head, {0, 30, 0, 0, 0}, 3);
    Offer({weak, better, best});
    // None of the three items has armor, so the worn 7 shows as a loss on their tiles until the
    // worn item is replaced.
    const std::string armorLoss = "<sprite=2 " + N + "><" + N + ">-7\n";
    EXPECT_EQ(Stats(0), Hp(N, "-10") + armorLoss) << "against the worn 20 hp, 7 armor";
    EXPECT_EQ(Stats(2), Hp(P, "+10") + armorLoss);
    EXPECT_FALSE(Active(3)) << "a tile past the offer stays out of the row";

    Tile(1)->equipButton->Press();
    EXPECT_EQ(inventory->GetItemInfo(InventoryItemType::Head), better.get())
        << "worn before the tiles redraw";
    EXPECT_TRUE(selector->shown());
    EXPECT_EQ(hides, 0);
    // 10 - 25 gives -15 and 30 - 25 gives +5. Neither side has armor now, so the armor line is
    // gone instead of reading ~0.
    EXPECT_EQ(Stats(0), Hp(N, "-15")) << "now against 25 hp and no armor";
    EXPECT_EQ(Stats(2), Hp(P, "+5"));
    EXPECT_TRUE(Active(0) && Active(1) && Active(2));
    EXPECT_TRUE(Tappable(0) && Tappable(2));

    // The taken tile is empty and cannot be taken again.
    InventorySelectionItemUI* taken = Tile(1);
    EXPECT_FALSE(Tappable(1));
    EXPECT_EQ(Stats(1), "");
    EXPECT_EQ(taken->itemUI->itemIcon->color.a, 0);
    EXPECT_EQ(taken->itemUI->itemBg->color, kEmptyBackground);
    EXPECT_EQ(taken->itemUI->itemOutline->rimColor, kEmptyOutline);
    EXPECT_FALSE(taken->rarenessVfx[2]->activeSelf());
    // The slot is set to null rather than removed, so the indexes of the remaining items still
    // match their tiles.
    EXPECT_EQ(selector->currentItems()[1], nullptr);
    taken->equipButton->Press();
    EXPECT_EQ(equips, 1);

    // Takes a worse item on purpose: the hero goes from 25 hp to 10, and the last tile moves from
    // +5 to 30 - 10 = +20.
    Tile(0)->equipButton->Press();
    EXPECT_EQ(Stats(2), Hp(P, "+20")) << "against the weak one now worn";
    Tile(2)->equipButton->Press();
    EXPECT_EQ(equips, 3);
    EXPECT_EQ(inventory->GetItemInfo(InventoryItemType::Head), best.get());
    EXPECT_FALSE(selector->shown());
    EXPECT_EQ(hides, 1) << "closed once, by the last take";
}

TEST_F(ItemSelectorTest, DoneWithItemsLeftClosesTheScreenAndTheItemsAreGone) {
    Offer({Item(InventoryItemType::Feet, {0, 0, 1, 0, 0}), Item(InventoryItemType::Legs, {0, 5, 0, 0, 0})});
    // Two items are still on offer, so this is the way to close without equipping.
    screens.itemSelector->doneButton->Press();
    EXPECT_FALSE(selector->shown());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(equips, 0);
    EXPECT_TRUE(selector->currentItems().empty());
    EXPECT_FALSE(Active(0) || Active(1));
    EXPECT_EQ(inventory->GetItemInfo(InventoryItemType::Feet), nullptr);
    EXPECT_FALSE(Shaded());
    EXPECT_EQ(Tile(0)->equipButton->onClick.ListenerCount(), 0) << "a hidden tile keeps no tap listener";

    // The next offer starts clean.
    Offer({Item(InventoryItemType::Feet, {0, 0, 1, 0, 0})});
    EXPECT_TRUE(selector->shown());
    EXPECT_TRUE(Active(0));
    EXPECT_FALSE(Active(1));
}

TEST_F(ItemSelectorTest, AnOfferLargerThanTheRowShowsTheFirstItems) {
    std::vector<std::shared_ptr<InventoryItemInfo>> items;
    // The hp runs from 1 to 6 so that the items differ and tile 3 can be told by its +4.
    for (int i = 0; i < 6; ++i) items.push_back(Item(InventoryItemType::Legs, {0, i + 1, 0, 0, 0}));
    Offer(items);
    ASSERT_EQ(selector->currentItems().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(selector->currentItems()[static_cast<size_t>(i)], items[static_cast<size_t>(i)]);
    EXPECT_EQ(Stats(3), Hp(P, "+4"));
    // Both ends are checked: 4 is one past the last tile, -1 is before the first.
    EXPECT_EQ(selector->GetItemUI(4), nullptr);
    EXPECT_EQ(selector->GetItemUI(-1), nullptr);

    selector->ActiveDoneButton(false);  // the tutorials take the way out
    EXPECT_FALSE(selector->doneButton->gameObject().activeSelf());
    selector->ActiveDoneButton(true);
    EXPECT_TRUE(selector->doneButton->gameObject().activeSelf());
}

}  // namespace
}  // namespace lw
