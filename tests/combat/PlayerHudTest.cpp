/*
 * Builds the level's panel with a small palette, hands it a hero and reads the widgets back: hit
 * points, the four numbers, power cards with their cooldowns, the face, worn items and the loop
 * counter. Hero() makes and starts the fighter before setting up the stats and avatar parts,
 * because set-up draws straight away. From there some tests change a value directly and call the
 * draw method themselves, while others hit, equip or strengthen the hero and expect its events to
 * redraw the panel. The last tests cover replacing and destroying the hero, the layout in pixels
 * and the loop counter's listeners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/ColorSettings.h"
#include "combat/CombatTestSupport.h"
#include "combat/HudItemCard.h"
#include "combat/PlayerAvatarController.h"
#include "combat/PlayerStatsUI.h"
#include "content/LevelHud.h"
#include "content/LevelHudSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "map/LoopUI.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "powers/InventoryItemInfo.h"
#include "powers/PowerCooldownUI.h"

namespace lw {
namespace {

// These two match entries 1 and 2 of the rareness list set in the fixture, so a power or item of
// rareness 1 is expected to get a kRare rim and one of rareness 2 a kEpic rim.
constexpr Color kRare = Color::Rgb(0x4FA3FF);
constexpr Color kEpic = Color::Rgb(0xB36BFF);
// What a card without a power or item falls back to. They differ from the rareness colors, so an
// emptied card can't be mistaken for a filled one.
constexpr Color kEmptyOutline = Color::Rgb(0x3A4670);
constexpr Color kEmptyBackground = Color::Rgb(0x1F2A48);

LevelHudSettings HudSettings() {
    LevelHudSettings s;
    s.faces = {{"face-hurt", Color::Rgb(0xF25C5C)}, {"face-tired", Color::Rgb(0xFFB02E)}, {"face-fine"}};
    // Pairs with the faces by index. Each number is the lowest percentage of the maximum at which
    // its face shows: from 70 up the third, from 30 up the second, below that the first.
    s.faceTrashold = {0, 30, 70};
    s.statIcons = {"crossed-swords", "checked-shield", "heart-plus", "dodging"};
    s.itemSlots = {{InventoryItemType::Head, "visored-helm"},
                   {InventoryItemType::Body, "chest-armor"},
                   {InventoryItemType::Legs, "leg-armor"},
                   {InventoryItemType::Weapon, "broadsword"},
                   {InventoryItemType::Feet, "boots"}};
    return s;
}

// The level's panel as the level builds it, given a hero the way the player loop hands it over.
class PlayerHudTest : public ::testing::Test {
protected:
    // The palette is added and the database made current before the panel is built, so the colors
    // can already be found during building and later drawing.
    PlayerHudTest() {
        auto colors = std::make_unique<ColorSettings>();
        colors->emptyOutline = kEmptyOutline;
        colors->emptyBackground = kEmptyBackground;
        colors->fullOutline = Color::Rgb(0xB8C0CC);
        colors->rareness = {Color::Rgb(0xB8C0CC), kRare, kEpic, Color::Rgb(0xFFB02E)};
        db.Add(std::move(colors));
        AssetDatabase::SetCurrent(&db);
        hud = LevelHudBuilder::Build(settings);
    }
    // The current database is a global pointer to a member of this fixture. This body runs before
    // the members are destroyed, so the pointer never outlives what it points to.
    ~PlayerHudTest() override { AssetDatabase::SetCurrent(nullptr); }

    // A hero with `s`, started, and the panel set up with it.
    PlayerController* Hero(const Stats& s) {
        // A second call overwrites the handle but does not destroy the earlier hero. A test that
        // still needs the old one has to copy `fighter` first.
        fighter = test::MakeFighter<PlayerController>("Hero", s, "Player");
        engine.RunFrames(1);  // Start: hp = maxHp, cooldowns taken
        auto* hero = fighter.go->GetComponent<PlayerController>();
        // Must follow the first frame: the hit points reach their maximum only at Start, and Setup
        // draws what it finds.
        hud.stats->Setup(hero);
        hud.avatar->Setup(hero);
        return hero;
    }
    PowerUI* Card(int i) { return hud.stats->powers[static_cast<size_t>(i)]; }
    // Null for card 0: the defence card is not a PowerCooldownUI. CooldownText() and Fill() then
    // return "-" and -1, values no working attack card shows, so a wrong card type fails the check
    // instead of crashing.
    PowerCooldownUI* Attack(int i) { return dynamic_cast<PowerCooldownUI*>(Card(i)); }
    std::string CooldownText(int i) { return Attack(i) ? Attack(i)->cooldownText->text() : "-"; }
    float Fill(int i) { return Attack(i) ? Attack(i)->topIcon->fillAmount : -1; }

    Engine engine;
    AssetDatabase db;
    LevelHudSettings settings = HudSettings();
    LevelHud hud;
    test::Fighter fighter;
};

// Both the label and the bar clamp to the range from 0 to the maximum: 650 reads 500/500 and -30
// reads 0/500.
TEST_F(PlayerHudTest, HitPointsReadCurrentOverMaximum) {
    Hero(test::MakeStats(500, 30));
    EXPECT_EQ(hud.stats->hpText->text(), "500/500") << "drawn at set-up";
    struct Case {
        int hp;
        const char* text;
        float bar;
    } cases[] = {{120, "120/500", 120},
                 {0, "0/500", 0},
                 {650, "500/500", 500},
                 {-30, "0/500", 0},
                 {500, "500/500", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        // Writing the field raises no event, so the redraw has to be asked for in the next line.
        fighter.killable->hp = c.hp;
        hud.stats->DrawHp();
        EXPECT_EQ(hud.stats->hpText->text(), c.text);
        EXPECT_EQ(hud.stats->hpBar->maxValue, 500);
        EXPECT_EQ(hud.stats->hpBar->value(), c.bar);
    }
}

// No draw call here: the hit and the healing must reach the panel through the hero's events. The
// equip call adds 30 to the current 420 but leaves the maximum in the hero's stats alone, so the
// label ends in /500.
TEST_F(PlayerHudTest, HitsAndHealingRedrawTheBarByThemselves) {
    Hero(test::MakeStats(500, 30));
    fighter.killable->TakeDamage(AttackInfo{1, Element::None, 80});
    EXPECT_EQ(hud.stats->hpText->text(), "420/500");
    EXPECT_EQ(hud.stats->hpBar->value(), 420);
    InventoryItemInfo helm;
    helm.stats.maxHp = 30;
    fighter.killable->OnItemEquip(helm);  // raises onRegen with the new hit points
    EXPECT_EQ(hud.stats->hpText->text(), "450/500");
}

// One string with a line each for damage, armor, regeneration per second and dodge. Dodge is
// stored as a fraction and shown as a percentage, 0.333 as 33.3%, and trailing zeros are dropped,
// so armor 10 has no decimals.
TEST_F(PlayerHudTest, TheFourNumbersAreFormattedAsThePanelShowsThem) {
    struct Case {
        int damage;
        float armor;
        int regen;
        float dodge;
        const char* text;
    } cases[] = {
        {30, 10, 4, 0.05f, "30\n10\n4/s\n5%"},
        {12, 2.5f, 0, 0.15f, "12\n2.5\n0/s\n15%"},
        {0, 0, 0, 0, "0\n0\n0/s\n0%"},
        {100, 0.1f, -2, 1, "100\n0.1\n-2/s\n100%"},
        {7, 33.25f, 15, 0.333f, "7\n33.25\n15/s\n33.3%"},
        {1, 1234.567f, 1, 0.07f, "1\n1234.567\n1/s\n7%"},  // seven digits, and none of the float's noise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Stats s = test::MakeStats(100, c.damage);
        s.armor = c.armor;
        s.regenHp = c.regen;
        s.dodge = c.dodge;
        Hero(s);
        EXPECT_EQ(hud.stats->statsText->text(), c.text);
        // Removes this case's hero before the next one is made, so the cases don't pile up
        // fighters in the engine.
        Destroy(fighter.go);
        engine.RunFrames(1);
    }
}

TEST_F(PlayerHudTest, ABonusOnTheHeroRedrawsTheNumbers) {
    Hero(test::MakeStats(100, 30));
    Stats bonus;
    bonus.baseAttackDamage = 5;
    bonus.dodge = 0.1f;
    bonus.maxHp = 20;
    bonus.multiTurnDuration = 0;
    // Goes through the stats controller, which announces the change; no draw method is called.
    // Damage becomes 30 + 5 and the maximum 100 + 20, while the current hit points stay at 100.
    fighter.stats->AddStats(bonus);
    EXPECT_EQ(hud.stats->statsText->text(), "35\n0\n0/s\n10%");
    EXPECT_EQ(hud.stats->hpText->text(), "100/120") << "and the bar, through the same change";
}

// Slots are fixed by kind: defence in 0, the single-target attack in 1, the area attack in 2. The
// list is filled area first, so a panel that simply followed list order would fail.
TEST_F(PlayerHudTest, PowerCardsShowTheDefenceAndEachAttackInItsSlot) {
    Stats s = test::MakeStats(100, 10);
    auto target = test::MakeAttack(false, 40, 3, Element::Fire);
    auto area = test::MakeAttack(true, 25, 2, Element::Water);
    target->icon = "fireball";
    area->icon = "big-wave";
    target->rareness = 1;
    s.attacks = std::make_shared<AttackList>(AttackList{area, target});  // order does not decide the slot
    s.defence = test::MakeDefence(Element::Earth, 20);
    s.defence->icon = "stone-wall";
    s.defence->rareness = 2;
    Hero(s);
    EXPECT_EQ(Card(0)->power, s.defence);
    EXPECT_EQ(Card(1)->power, target);
    EXPECT_EQ(Card(2)->power, area);
    EXPECT_EQ(Card(0)->icon->sprite, "stone-wall");
    EXPECT_EQ(Card(0)->icon->color.a, 1) << "the defence card is never dimmed";
    EXPECT_EQ(Card(0)->rarenessOutline->rimColor, kEpic);
    EXPECT_EQ(Card(1)->icon->color.a, 0.25f) << "an attack's picture is dimmed under its fill";
    EXPECT_EQ(Attack(1)->topIcon->sprite, "fireball");
    EXPECT_EQ(Card(1)->rarenessOutline->rimColor, kRare);
    EXPECT_EQ(Fill(1), 1);
    EXPECT_EQ(CooldownText(1), "") << "ready";

    // Edits the stats behind the controller, hence the explicit DrawPowers(). Each card must then
    // drop its power, hide its picture through alpha 0 and return to the empty rim.
    fighter.stats->stats.SetDefence(nullptr);
    fighter.stats->stats.RemoveAllAttacks();
    hud.stats->DrawPowers();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Card(i)->power, nullptr);
        EXPECT_EQ(Card(i)->icon->color.a, 0);
        EXPECT_EQ(Card(i)->rarenessOutline->rimColor, kEmptyOutline);
    }
}

// Attack id 1 is the target power, 2 the area power and 0 a plain attack. Using a power sets its
// number to the full cooldown and its fill to 0; any other turn takes one off. The fill is the
// share already recovered, so a cooldown of 3 with 2 left shows 1/3.
TEST_F(PlayerHudTest, CooldownsEmptyOnUseAndRefillTurnByTurn) {
    Stats s = test::MakeStats(100, 10);
    s.attacks = std::make_shared<AttackList>(AttackList{test::MakeAttack(false, 40, 3, Element::Fire),
                                                        test::MakeAttack(true, 25, 2, Element::Water)});
    s.defence = test::MakeDefence(Element::Earth, 20);
    Hero(s);
    // The steps build on each other, each starting from the state the last one left, so their
    // order matters. In the third, firing the area power also counts as a turn for the target
    // power, which drops from 2 to 1.
    struct Step {
        int id;
        const char* target;
        float targetFill;
        const char* area;
        float areaFill;
    } steps[] = {
        {1, "3", 0, "", 1},                             // the target power fired
        {0, "2", 1 / 3.0f, "", 1},                      // a plain attack: it refills a third
        {2, "1", 2 / 3.0f, "2", 0},                     // the area power fired (several targets)
        {0, "", 1, "1", 0.5f},                          // the target power is ready again, number gone
        {0, "", 1, "", 1},          {0, "", 1, "", 1},  // nothing left to refill
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.id);
        hud.stats->PassTurn(AttackInfo{st.id, Element::None, 10});
        EXPECT_EQ(CooldownText(1), st.target);
        EXPECT_FLOAT_EQ(Fill(1), st.targetFill);
        EXPECT_EQ(CooldownText(2), st.area);
        EXPECT_FLOAT_EQ(Fill(2), st.areaFill);
        EXPECT_EQ(Attack(0), nullptr) << "the defence card counts no turns";
    }
    // Puts the target power back on cooldown first, otherwise ResetCooldowns() would have nothing
    // to clear and the checks would pass without it.
    hud.stats->PassTurn(AttackInfo{1, Element::Fire, 40});
    hud.stats->ResetCooldowns();
    EXPECT_EQ(CooldownText(1), "");
    EXPECT_EQ(Fill(1), 1);
}

// Here PassTurn() is never called by the test. The strike itself must tell the panel which attack
// was used, so this covers the link between the hero's attack and the cards.
TEST_F(PlayerHudTest, TheHerosOwnStrikesMoveTheCooldowns) {
    Stats s = test::MakeStats(100, 10);
    s.attacks = std::make_shared<AttackList>(AttackList{test::MakeAttack(false, 40, 3, Element::Fire)});
    Hero(s);
    test::Fighter dummy = test::MakeFighter("Dummy", test::MakeStats(10000, 0));
    // Gives the dummy its Start and with it full hit points before it is struck. With 10000 of
    // them it outlasts both strikes.
    engine.RunFrames(1);
    fighter.attack->SelectAttack({dummy.killable});
    EXPECT_EQ(CooldownText(1), "3") << "the target power fired at the lone enemy";
    engine.RunSeconds(1.05);  // the next turn is due
    fighter.attack->SelectAttack({dummy.killable});
    EXPECT_EQ(CooldownText(1), "2") << "a plain attack while it cools";
}

TEST_F(PlayerHudTest, TheFaceFollowsTheHitPoints) {
    Hero(test::MakeStats(1000, 10));
    Image* face = hud.avatar->playerAvatar;
    EXPECT_EQ(face->sprite, "face-fine") << "checked at set-up";
    struct Case {
        int hp;
        // With a maximum of 1000, 700 is exactly 70 percent and still fine, while 699 is 69.9 and
        // already tired, so the percentage must not be rounded up. Values below zero keep the
        // first face and values above the maximum the last.
        const char* face;
    } cases[] = {{1000, "face-fine"}, {700, "face-fine"},  {699, "face-tired"},
                 {500, "face-tired"}, {300, "face-tired"}, {299, "face-hurt"},
                 {0, "face-hurt"},    {-50, "face-hurt"},  {1200, "face-fine"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        fighter.killable->hp = c.hp;
        hud.avatar->CheckAvatar();
        EXPECT_EQ(face->sprite, c.face);
    }
    // The last case left the fine face showing, so the change to hurt can only come from the hit,
    // which leaves 250 of 1000, or 25 percent.
    fighter.killable->hp = 1000;
    fighter.killable->TakeDamage(AttackInfo{1, Element::None, 750});
    EXPECT_EQ(face->sprite, "face-hurt") << "a hit re-checks it by itself";
    EXPECT_EQ(face->color, Color::Rgb(0xF25C5C)) << "with the face's tint";
}

TEST_F(PlayerHudTest, WornItemsFillTheirSlotAndSetUpStartsEmpty) {
    Hero(test::MakeStats(100, 10));
    for (HudItemCard* card : hud.stats->itemIcons) {
        EXPECT_TRUE(card->isEmpty());
        EXPECT_EQ(card->icon->color.a, 0);
        EXPECT_EQ(card->background->color, kEmptyBackground);
        EXPECT_EQ(card->outline->rimColor, kEmptyOutline);
    }
    InventoryItemInfo sword;
    sword.itemType = InventoryItemType::Weapon;
    sword.icon = "broadsword";
    sword.rareness = 1;
    // The item's type picks the card. The loop below also checks the other slots, so an item drawn
    // into more than its own slot is caught.
    hud.stats->DrawItem(sword);
    for (HudItemCard* card : hud.stats->itemIcons) {
        SCOPED_TRACE(card->gameObject().name());
        const bool weapon = card->itemType == InventoryItemType::Weapon;
        EXPECT_EQ(card->isEmpty(), !weapon);
        EXPECT_EQ(card->outline->rimColor, weapon ? kRare : kEmptyOutline);
        if (weapon) {
            EXPECT_EQ(card->icon->sprite, "broadsword");
        }
    }
    hud.stats->ClearItems();
    for (HudItemCard* card : hud.stats->itemIcons) EXPECT_TRUE(card->isEmpty());
}

TEST_F(PlayerHudTest, ANewHeroReplacesTheOldOneAndAGoneHeroIsHarmless) {
    Hero(test::MakeStats(500, 30));
    // Copies the handle, since the next Hero() call overwrites `fighter` and the first hero must
    // still be reachable to be hit.
    test::Fighter first = fighter;
    Hero(test::MakeStats(200, 30));
    // If the panel still listened to the first hero, this hit would redraw it or put 400/500 on
    // it. The second hero is untouched and must stay at 200/200.
    first.killable->TakeDamage(AttackInfo{1, Element::None, 100});
    EXPECT_EQ(hud.stats->hpText->text(), "200/200") << "the first hero no longer draws";
    Destroy(fighter.go);
    Destroy(first.go);
    // Lets the destruction take effect while the panel still has its last hero set. The canvas
    // goes later, so the panel is also torn down after its hero is gone.
    engine.RunFrames(1);
    hud.stats->DrawAllStats();  // nothing to draw, nothing to crash
    Destroy(&hud.canvas->gameObject());
    engine.RunFrames(1);
}

// Pixel coordinates grow downwards here, so a small y is near the top and a larger y is further
// below. The panel and the loop counter share the same horizontal centre, 540.
TEST_F(PlayerHudTest, ThePanelSitsAtTheTopWithTheLoopCounterCentredUnderIt) {
    engine.RunFrames(1);
    const Rect panel = Canvas::PixelRect(*hud.stats->gameObject().rectTransform());
    EXPECT_NEAR(panel.y, 24, 0.5f);
    EXPECT_NEAR(panel.x + panel.width / 2, 540, 0.5f);
    // The slack of 0.01 on the right and bottom edges absorbs float error from adding position and
    // size.
    auto inside = [&panel](const Rect& r) {
        return r.x >= panel.x && r.y >= panel.y && r.x + r.width <= panel.x + panel.width + 0.01f &&
               r.y + r.height <= panel.y + panel.height + 0.01f;
    };
    std::vector<RectTransform*> parts = {hud.stats->hpBar->gameObject().rectTransform(),
                                         hud.stats->statsText->gameObject().rectTransform(),
                                         hud.avatar->playerAvatar->gameObject().rectTransform()};
    for (PowerUI* c : hud.stats->powers) parts.push_back(c->gameObject().rectTransform());
    for (HudItemCard* c : hud.stats->itemIcons) parts.push_back(c->gameObject().rectTransform());
    std::vector<Rect> rects;
    for (RectTransform* r : parts) rects.push_back(Canvas::PixelRect(*r));
    // `parts` and `rects` run in step, so an index names the same widget in both. Starting j at i
    // + 1 compares each pair once.
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(parts[i]->gameObject().name());
        EXPECT_TRUE(inside(rects[i])) << "inside the panel";
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            const bool overlap =
                a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            // A widget inside another one naturally covers it, so only pairs without a
            // parent-child link must stay apart. The strict comparisons above let edges touch.
            const bool nested = parts[i]->IsChildOf(parts[j]) || parts[j]->IsChildOf(parts[i]);
            EXPECT_FALSE(overlap && !nested) << "overlaps " << parts[j]->gameObject().name();
        }
    }
    const Rect loop = Canvas::PixelRect(*hud.loop->gameObject().rectTransform());
    EXPECT_GT(loop.y, panel.y + panel.height) << "under the panel";
    EXPECT_NEAR(loop.x + loop.width / 2, 540, 0.5f) << "centred";
}

TEST_F(PlayerHudTest, TheLoopCounterCountsFromOne) {
    engine.RunFrames(1);  // LoopUI listens from its start
    // Taken after LoopUI has started, so its listener is included. The final check is relative to
    // this number, because the event is static and may have other listeners. One left on it would
    // outlast the destroyed panel.
    const int listening = GameC::onLevelStart.ListenerCount();
    GameC::onLevelStart.Invoke();
    EXPECT_EQ(hud.loop->loopText->text(), "LOOP 1");
    // The event carries a loop number counted from zero and the label adds one, so 2 reads LOOP 3.
    PlayerLoopController::onLoop.Invoke(2);
    EXPECT_EQ(hud.loop->loopText->text(), "LOOP 3");
    Destroy(&hud.canvas->gameObject());
    engine.RunFrames(1);
    EXPECT_EQ(GameC::onLevelStart.ListenerCount(), listening - 1) << "nothing left behind";
}

}  // namespace
}  // namespace lw
