// The menu in the running game: the saved powers in the list and the slots, equipping, fusing and
// upgrading through taps, every change in the save document at once and in the store, the settings
// across a restart, the tab bar while the screens slide, and the pause screen over a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "build/BuildElementChecker.h"
#include "combat/ElementUtil.h"
#include "content/MenuTestSupport.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/LevelController.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "powers/PowerChangeReminder.h"
#include "powers/PowerFuseController.h"
#include "ui/MenuScreenController.h"
#include "ui/PauseMenuController.h"
#include "ui/TabNavigation.h"

namespace lw {
namespace {

using test::Attack;
using test::Defence;
using test::kMenu;

// Full object path of something in the menu, given its path below the menu's root. Paths in the
// main scene are written out whole instead.
std::string P(const std::string& rest) {
    return std::string(kMenu) + "/" + rest;
}

// What the player sees in the list, in screen order: "Fire target r0 d12 L1".
std::vector<std::string> Shown(InventoryItemsController* inv) {
    // The order of unequipedItems is not the order on screen, so each line is paired with its
    // entry's sibling index and sorted by it. An attack reads "Fire target r0 d12" and a defence
    // "Fire defence r0"; the level is not part of the line.
    std::vector<std::pair<int, std::string>> order;
    for (PowerUI* e : inv->unequipedItems) {
        const PowerSettings& p = *e->power;
        std::string kind = p.TypeId() == PowerTypeId::Defence ? "defence"
                           : p.TypeId() == PowerTypeId::Area  ? "area"
                                                              : "target";
        // Indexed by the element's numeric value, so the names must stay in the order of the enum,
        // and a new element needs a new name here.
        const char* el[] = {"None", "Fire", "Earth", "Water"};
        std::string number;
        // Only attacks carry damage. For a defence the cast gives null and the line ends at its
        // rareness.
        if (const auto* a = dynamic_cast<const AttackSettings*>(&p))
            number = " d" + std::to_string(a->damage);
        order.emplace_back(e->transform().GetSiblingIndex(), std::string(el[static_cast<int>(p.element)]) +
                                                                 " " + kind + " r" +
                                                                 std::to_string(p.rareness) + number);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::string> out;
    for (auto& o : order) out.push_back(o.second);
    return out;
}

std::string TextAt(test::MenuGame& game, const std::string& path) {
    GameObject* go = game.Find(path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text() : "<none>";
}

class MenuInterfaceTest : public ::testing::Test {
protected:
    // The directory holds the store of the games a test starts. Games are local to the test body
    // and so are destroyed before the fixture, which means the directory is removed only after the
    // last game has let go of it.
    MenuInterfaceTest() { dir = test::FreshDir("menu"); }
    ~MenuInterfaceTest() override { std::filesystem::remove_all(dir); }

    // A save past the tutorials with a mixed list: defences Fire r0 and Water r2, attacks Earth
    // target r1 and Fire area r0, and a Fire target attack equipped.
    SaveLoadData Mixed() {
        SaveLoadData doc;
        test::PastTutorials(doc);
        doc.Unequiped.defences = {Defence(Element::Fire, 0, 20), Defence(Element::Water, 2, 60)};
        doc.Unequiped.attacks = {Attack(Element::Earth, false, 1, 150), Attack(Element::Fire, true, 0, 100)};
        doc.Equiped.targetAttack = Attack(Element::Fire, false, 0, 100);
        return doc;
    }

    std::filesystem::path dir;
};

TEST_F(MenuInterfaceTest, TheMenuOpensOnTheMapAndShowsTheSavedPowersInTheEquipOrder) {
    SaveLoadData doc = Mixed();
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    TabNavigation* tabs = MainMenuUI::registered()->tabNav;
    // Tab ids run from left to right: 0 powers, 1 craft, 2 map, 3 shop. The screens stand in the
    // same order, which the position checks further down depend on.
    EXPECT_EQ(tabs->GetCurrentButtonId(), 2) << "the map first";
    EXPECT_EQ(game.Find(P("Screens/Map"))->transform().localPosition().x, 0);

    ASSERT_TRUE(game.Tap(P("TabBar/Powers")));
    // The tap only starts the slide. The frames let it finish, so that the positions read next are
    // final ones.
    game.Frames(40);
    EXPECT_EQ(tabs->GetCurrentButtonId(), 0);
    EXPECT_NEAR(game.Find(P("Screens/Powers"))->transform().localPosition().x, 0, 0.01f);
    EXPECT_EQ(Shown(game.Inventory()),
              (std::vector<std::string>{"Fire defence r0", "Water defence r2", "Earth target r1 d150",
                                        "Fire area r0 d100"}));
    EXPECT_EQ(game.Find(P("List/Inventory/View/Content/Power0"))->GetComponent<PowerUI>()->power->element,
              Element::Fire);
    PowerUI* target = game.Find(P("Screens/Powers/Slots/Target"))->GetComponent<PowerUI>();
    ASSERT_TRUE(target->power);
    EXPECT_EQ(target->power->element, Element::Fire);
    EXPECT_FALSE(game.Find(P("Screens/Powers/Slots/Area"))->GetComponent<PowerUI>()->power);
}

// Where a kind of power sits in the save document, as "Fire area r0 d100" lines: the unequipped
// attacks and defences and the three slots.
struct Saved {
    std::vector<std::string> attacks, defences;
    std::string target, area, defence;
    // The vectors are compared element by element, so a power saved in another place of the list
    // is a difference too, not just a missing or extra one.
    bool operator==(const Saved&) const = default;
};
// Text form of a saved attack, with the level that Shown leaves out: "Fire area r0 d100 L1". The
// mask keeps the index inside the four names whatever number the save holds, so 5 would read as
// Fire.
std::string Line(const StoredAttackSettings& a) {
    const char* el[] = {"None", "Fire", "Earth", "Water"};
    return std::string(el[a.element.Value() & 3]) + (a.area.Value() ? " area" : " target") + " r" +
           std::to_string(a.rareness.Value()) + " d" + std::to_string(a.damage.Value()) + " L" +
           std::to_string(a.level.Value());
}
// Only the element and the rareness of a defence are in its line. Two defences that differ in
// strength or level read the same, so a test about those has to look at the fields themselves.
std::string Line(const StoredDefenceSettings& d) {
    const char* el[] = {"None", "Fire", "Earth", "Water"};
    return std::string(el[d.element.Value() & 3]) + " defence r" + std::to_string(d.rareness.Value());
}
// Reduces a save document to comparable text, used alike for the live document and for the stored
// one. The lists keep the document's order, and a slot with nothing equipped stays an empty
// string.
Saved Of(const SaveLoadData& doc) {
    Saved s;
    for (const auto& a : doc.Unequiped.attacks) s.attacks.push_back(Line(a));
    for (const auto& d : doc.Unequiped.defences) s.defences.push_back(Line(d));
    if (doc.Equiped.targetAttack) s.target = Line(*doc.Equiped.targetAttack);
    if (doc.Equiped.areaAttack) s.area = Line(*doc.Equiped.areaAttack);
    if (doc.Equiped.defence) s.defence = Line(*doc.Equiped.defence);
    return s;
}
// GoogleTest prints values through this operator, so a failed comparison of two Saved shows both
// inventories instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Saved& s) {
    os << "attacks[";
    for (auto& a : s.attacks) os << a << ";";
    os << "] defences[";
    for (auto& d : s.defences) os << d << ";";
    return os << "] target{" << s.target << "} area{" << s.area << "} defence{" << s.defence << "}";
}

// The entry showing `line` ("Fire area r0 d100"), as the list names it now.
std::string EntryPath(test::MenuGame& game, const std::string& line) {
    // Entries are named by their place on screen, so the index in Shown is also the number in the
    // name. Among equal lines the first is taken, and a line that is not shown gives an empty
    // path. The result holds only until the list changes, so it is looked up again right before
    // each tap.
    std::vector<std::string> shown = Shown(game.Inventory());
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] == line) return P("List/Inventory/View/Content/Power" + std::to_string(i));
    return "";
}

TEST_F(MenuInterfaceTest, EquippingFromTheListReplacesTheSlotsPowerAndIsSavedAtOnce) {
    SaveLoadData doc = Mixed();
    // The new list entry and the equipped power are both area attacks, so equipping the one has to
    // push the other out of its slot.
    doc.Unequiped.attacks.push_back(Attack(Element::Water, true, 0, 120));
    doc.Equiped.areaAttack = Attack(Element::Fire, true, 1, 180);
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    ASSERT_TRUE(game.Tap(P("TabBar/Powers")));
    game.Frames(40);
    // Five entries: two defences and three attacks. Equipping takes the Water area attack out and
    // puts the Fire one back, so the count has to be five again.
    const size_t listed = game.Inventory()->unequipedItems.size();

    ASSERT_TRUE(game.Tap(EntryPath(game, "Water area r0 d120")));
    game.Frames(20);
    EXPECT_TRUE(game.Find(P("Popups/Description"))->activeInHierarchy());
    EXPECT_EQ(TextAt(game, P("Popups/Description/Panel/ActionButton/Label")), "EQUIP");
    EXPECT_EQ(TextAt(game, P("Popups/Description/Panel/Type")), "TYPE: AOE");
    // Three quick taps on the action while the panel fades: one equip.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Tap(P("Popups/Description/Panel/ActionButton")));
    game.Frames(30);
    EXPECT_FALSE(game.Find(P("Popups/Description"))->activeInHierarchy());

    PowerUI* area = game.Find(P("Screens/Powers/Slots/Area"))->GetComponent<PowerUI>();
    ASSERT_TRUE(area->power);
    EXPECT_EQ(area->power->element, Element::Water);
    EXPECT_EQ(game.Inventory()->unequipedItems.size(), listed) << "one in, the Fire area attack back out";
    Saved now = Of(game.Data());
    EXPECT_EQ(now.area, "Water area r0 d120 L1");
    EXPECT_EQ(now.target, "Fire target r0 d100 L1") << "the target slot is not touched";
    // Counting catches both kinds of mistake: 0 would be a lost power, 2 one that was written
    // twice.
    EXPECT_EQ(std::count(now.attacks.begin(), now.attacks.end(), "Fire area r1 d180 L1"), 1);
    EXPECT_EQ(std::count(now.attacks.begin(), now.attacks.end(), "Water area r0 d120 L1"), 0);
    EXPECT_EQ(Of(game.Stored()), now) << "the store holds what the screen shows";

    // Unequipping the target (twice, quickly) leaves the slot empty in the save.
    ASSERT_TRUE(game.Tap(P("Screens/Powers/Slots/Target")));
    game.Frames(20);
    EXPECT_EQ(TextAt(game, P("Popups/Description/Panel/ActionButton/Label")), "UNEQUIP");
    ASSERT_TRUE(game.Tap(P("Popups/Description/Panel/ActionButton")));
    ASSERT_TRUE(game.Tap(P("Popups/Description/Panel/ActionButton")));
    game.Frames(30);
    // Taken afresh, because Of returns a copy and the earlier one still describes the document
    // before the unequip.
    Saved after = Of(game.Data());
    EXPECT_EQ(after.target, "");
    EXPECT_EQ(std::count(after.attacks.begin(), after.attacks.end(), "Fire target r0 d100 L1"), 1)
        << "it came back to the list once";
    EXPECT_EQ(Of(game.Stored()), Of(game.Data()));
}

TEST_F(MenuInterfaceTest, FusingThreeEqualPowersGrowsTheFirstPlacedAndConsumesTheOthers) {
    SaveLoadData doc;
    test::PastTutorials(doc);
    // Three equal Fire target attacks differ only in damage, so the result shows which of them
    // grew. The last two are decoys that each differ from the group in one thing: one is an area
    // attack, the other has a higher rareness.
    doc.Unequiped.attacks = {Attack(Element::Fire, false, 0, 12), Attack(Element::Fire, false, 0, 10),
                             Attack(Element::Fire, false, 0, 10), Attack(Element::Fire, true, 0, 10),
                             Attack(Element::Fire, false, 1, 30)};
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    ASSERT_TRUE(game.Tap(P("TabBar/Craft")));
    game.Frames(40);
    // The fusable group comes first with its marks.
    EXPECT_EQ(Shown(game.Inventory()),
              (std::vector<std::string>{"Fire target r0 d12", "Fire target r0 d10", "Fire target r0 d10",
                                        "Fire target r1 d30", "Fire area r0 d10"}));
    // Power0 to Power2 are the three of a kind and carry the mark. Power3 is the only Fire target
    // attack of rareness 1, so it has no partners and no mark.
    EXPECT_TRUE(game.Find(P("List/Inventory/View/Content/Power0/Fuse"))->activeSelf());
    EXPECT_FALSE(game.Find(P("List/Inventory/View/Content/Power3/Fuse"))->activeSelf());

    const std::string content = P("List/Inventory/View/Content/");
    // The first power placed sets what the others are measured against. Power4, the area attack,
    // then fails on its kind and Power3 on its rareness, and neither takes up a slot.
    ASSERT_TRUE(game.Tap(content + "Power0"));
    // The wrong ones say why and go nowhere.
    ASSERT_TRUE(game.Tap(content + "Power4"));
    EXPECT_EQ(TextAt(game, P("Screens/Craft/Warning/Text")), "Wrong speell");
    ASSERT_TRUE(game.Tap(content + "Power3"));
    EXPECT_EQ(TextAt(game, P("Screens/Craft/Warning/Text")), "Wrong rarity");
    // Placed powers stay in the list until the fusion, so Power1 and Power2 still name the two
    // attacks with damage 10.
    ASSERT_TRUE(game.Tap(content + "Power1"));
    Button* fuse = game.Find(P("Screens/Craft/FuseButton"))->GetComponent<Button>();
    EXPECT_FALSE(fuse->interactable()) << "two of three";
    ASSERT_TRUE(game.Tap(content + "Power2"));
    EXPECT_TRUE(fuse->interactable());
    ASSERT_TRUE(game.Tap(P("Screens/Craft/FuseButton")));
    ASSERT_TRUE(game.Tap(P("Screens/Craft/FuseButton")));  // again at once: nothing more
    game.Frames(40);

    // Three of the five are left: the two with damage 10 are consumed and the one with 12 has
    // become rareness 1 with 24, twice its own damage rather than the sum of 32. The document
    // keeps its own order, in which the area attack stands before the older rareness 1 attack,
    // unlike the list on screen above.
    Saved saved = Of(game.Data());
    EXPECT_EQ(saved.attacks, (std::vector<std::string>{"Fire target r1 d24 L1", "Fire area r0 d10 L1",
                                                       "Fire target r1 d30 L1"}));
    EXPECT_EQ(Of(game.Stored()), saved);
    PowerUI* slot0 = game.Find(P("Screens/Craft/Slots/Slot0"))->GetComponent<PowerUI>();
    ASSERT_TRUE(slot0->power);
    EXPECT_EQ(slot0->power->rareness, 1) << "the grown power stays in the first slot";
    EXPECT_FALSE(game.Find(P("Screens/Craft/Slots/Slot1"))->GetComponent<PowerUI>()->power);
    // The grown power alone does not make a new group, so the button is off again until two more
    // are placed.
    EXPECT_FALSE(fuse->interactable());
    EXPECT_EQ(game.Inventory()->unequipedItems.size(), 3u);
}

TEST_F(MenuInterfaceTest, UpgradingCostsTheTablesPriceForTheLevelAndRefusesWhatItCannotPay) {
    // The cost table (assets/ui/Menu.json) starts 50, 100, 150, ...; the maximum level is 10.
    SaveLoadData doc;
    test::PastTutorials(doc);
    SetQuietly(doc.Game.Coins, 200);
    // The last argument is the level. The target attack at level 3 can be paid for once, and the
    // area attack already stands at the maximum of 10.
    doc.Equiped.targetAttack = Attack(Element::Earth, false, 0, 20, 3);
    doc.Equiped.areaAttack = Attack(Element::Water, true, 2, 50, 10);
    doc.Equiped.defence = Defence(Element::Fire, 0, 2.5f, 1);
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    ASSERT_TRUE(game.Tap(P("TabBar/Powers")));
    game.Frames(40);
    const std::string panel = P("Popups/Description/Panel/");
    Button* upgrade = game.Find(panel + "UpgradeButton")->GetComponent<Button>();

    ASSERT_TRUE(game.Tap(P("Screens/Powers/Slots/Target")));
    game.Frames(20);
    EXPECT_EQ(TextAt(game, panel + "Level"), "Lvl 3/10");
    // The price is the table's entry for the current level: the third, 150, for level 3. The 200
    // coins pay it and leave 50, and level 4 then asks for 200.
    EXPECT_EQ(TextAt(game, panel + "UpgradeButton/Cost/Price"), "x150");
    ASSERT_TRUE(upgrade->interactable());
    ASSERT_TRUE(game.Tap(panel + "UpgradeButton"));
    game.Frames(2);
    EXPECT_EQ(game.Data().Game.Coins.Value(), 50);
    EXPECT_EQ(Of(game.Data()).target, "Earth target r0 d22 L4");
    EXPECT_EQ(Of(game.Stored()).target, "Earth target r0 d22 L4") << "the new level is saved at once";
    // The slot is read without closing the panel, so an upgrade must refresh the slot's number as
    // well as the panel's.
    EXPECT_EQ(TextAt(game, P("Screens/Powers/Slots/Target/Num")), "22") << "the slot shows the same record";
    // 50 coins, 200 for level 4: refused, and the panel says why.
    EXPECT_EQ(TextAt(game, panel + "UpgradeButton/Cost/Price"), "x200");
    EXPECT_FALSE(upgrade->interactable());
    EXPECT_TRUE(game.Find(panel + "Refusal")->activeInHierarchy());
    // Tried both by a tap and by pressing the button directly, since the refusal must hold in
    // either case.
    ASSERT_TRUE(game.Tap(panel + "UpgradeButton"));
    upgrade->Press();
    EXPECT_EQ(game.Data().Game.Coins.Value(), 50);
    EXPECT_EQ(Of(game.Data()).target, "Earth target r0 d22 L4");

    // A power at the last level shows the top sign and takes no upgrade, whatever the coins.
    ASSERT_TRUE(game.Tap(panel + "CloseButton"));
    game.Frames(30);
    // With 100000 coins the price can no longer be the reason for a refusal, which leaves only the
    // maximum level.
    game.Data().Game.Coins.SetValue(100000);
    ASSERT_TRUE(game.Tap(P("Screens/Powers/Slots/Area")));
    game.Frames(20);
    EXPECT_TRUE(game.Find(panel + "UpgradeButton/Max")->activeInHierarchy());
    EXPECT_FALSE(game.Find(panel + "UpgradeButton/Cost")->activeInHierarchy());
    EXPECT_FALSE(upgrade->interactable());
    upgrade->Press();
    EXPECT_EQ(Of(game.Data()).area, "Water area r2 d50 L10");
    EXPECT_EQ(game.Data().Game.Coins.Value(), 100000);
}

TEST_F(MenuInterfaceTest, TheSoundAndVibrationSwitchesAreStoredAndFoundAgainAfterARestart) {
    SaveLoadData doc;
    test::PastTutorials(doc);
    {
        // The inner scope ends the first game before the second opens the same directory, so what
        // the second one shows can only come from the store.
        test::MenuGame game(dir, &doc);
        ASSERT_TRUE(game.ToMenu());
        const std::string settings = P("TopBar/Settings/");
        ASSERT_TRUE(game.Tap(settings + "Button"));
        game.Frames(30);
        ASSERT_TRUE(game.Tap(settings + "Row/Sound"));
        // Three taps switch the vibration off, on and off again, so the switch has to work in both
        // directions. The sound gets a single tap, and both end switched off.
        ASSERT_TRUE(game.Tap(settings + "Row/Vibration"));
        ASSERT_TRUE(game.Tap(settings + "Row/Vibration"));
        ASSERT_TRUE(game.Tap(settings + "Row/Vibration"));
        EXPECT_FALSE(game.Data().Settings.SoundEnabled.Value());
        EXPECT_FALSE(game.Data().Settings.VibrationEnabled.Value());
        EXPECT_EQ(game.Find(settings + "Row/Sound/Icon")->GetComponent<Image>()->sprite, "speaker-off");
    }
    // No document is handed over this time: the game has to start from what the first one stored.
    test::MenuGame again(dir, nullptr);
    ASSERT_TRUE(again.ToMenu());
    EXPECT_FALSE(again.Data().Settings.SoundEnabled.Value());
    EXPECT_FALSE(again.Data().Settings.VibrationEnabled.Value());
    EXPECT_EQ(again.Find(P("TopBar/Settings/Row/Sound/Icon"))->GetComponent<Image>()->sprite, "speaker-off");
    EXPECT_EQ(again.Find(P("TopBar/Settings/Row/Vibration/Icon"))->GetComponent<Image>()->sprite,
              "smartphone");
}

TEST_F(MenuInterfaceTest, ATabChosenWhileTheScreensSlideWinsAndTheListFollowsIt) {
    SaveLoadData doc = Mixed();
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    ASSERT_TRUE(game.Tap(P("TabBar/Powers")));
    // Five frames are far fewer than the slide needs, so the second tap arrives while the screens
    // are still moving to the first tab.
    game.Frames(5);  // mid-slide
    ASSERT_TRUE(game.Tap(P("TabBar/Map")));
    game.Frames(60);
    MenuScreenController* screens = MainMenuUI::registered()->screenController;
    // The screens stand side by side, one width apart, with the chosen one at 0. The map is index
    // 2, so the four belong at -2, -1, 0 and 1 widths. A slide to the powers tab that went on
    // running would show up as a different offset.
    const float width = screens->_screenWidth;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(screens->screens[static_cast<size_t>(i)]->localPosition().x, width * (i - 2), 0.01f) << i;
    RectTransform* list = game.Find(P("List/Inventory"))->rectTransform();
    // The list is parked to the left by exactly its own width, just out of view, and comes back to
    // 0 for the tabs that use it.
    EXPECT_NEAR(list->localPosition().x, -list->size().x, 0.01f) << "the map has no list";
    ASSERT_TRUE(game.Tap(P("TabBar/Craft")));
    game.Frames(60);
    EXPECT_NEAR(list->localPosition().x, 0, 0.01f);
    EXPECT_NEAR(list->offsetMax().y, -700, 0.01f) << "under the fuse slots";
}

TEST_F(MenuInterfaceTest, ThePauseScreenStopsTheLevelAndHomeEndsItAsLost) {
    SaveLoadData doc;
    test::PastTutorials(doc);
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    GameC::inst()->LoadLevel();
    bool loaded = false;
    // The handler is added after the call to LoadLevel, so this counts on loading to finish in a
    // later frame. The loop below runs up to 600 frames for it and stops as soon as the flag is
    // set.
    GameC::onLevelLoad.AddOnce([&loaded](int) { loaded = true; });
    for (int i = 0; i < 600 && !loaded; ++i) game.Frames(1);
    ASSERT_TRUE(loaded);
    game.Frames(30);
    EXPECT_FALSE(game.Find("Main/UI/Game/LevelRun/PauseButton")->activeInHierarchy())
        << "not before it starts";
    // Starts the run directly instead of through the level's own interface, because the pause
    // button is shown only once the level has started.
    LevelController::registered()->LevelStart();
    game.Frames(60);
    ASSERT_TRUE(game.Tap("Main/UI/Game/LevelRun/PauseButton"));
    PauseMenuController* pause = game.Find("Main/Pause")->GetComponent<PauseMenuController>();
    EXPECT_TRUE(pause->inPause);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(game.Find("Main/Pause/Screen/Panel/HomeButton")->activeInHierarchy());
    // Read after the pause took hold. The frames that follow still run, but at time scale 0 they
    // add nothing, so the exact comparison is justified.
    const double before = Time::time();
    game.Frames(30);
    EXPECT_EQ(Time::time(), before) << "game time stands";
    ASSERT_TRUE(game.Tap("Main/Pause/Screen/Panel/ResumeButton"));
    EXPECT_EQ(Time::timeScale(), 1);
    game.Frames(10);
    EXPECT_GT(Time::time(), before);
    ASSERT_TRUE(game.Tap("Main/UI/Game/LevelRun/PauseButton"));
    bool lost = false;
    // The flag is set only if the level ended as lost. A level reported as won would leave it
    // false, and the check after the loop would fail.
    GameC::onLevelEnd.AddOnce([&lost](bool won) { lost = !won; });
    ASSERT_TRUE(game.Tap("Main/Pause/Screen/Panel/HomeButton"));
    for (int i = 0; i < 600 && !lost; ++i) game.Frames(1);
    EXPECT_TRUE(lost);
    EXPECT_FALSE(pause->inPause);
    // The time scale is global, so a pause that did not put it back would leave the menu and the
    // next level standing still.
    EXPECT_EQ(Time::timeScale(), 1);
}

// Quick random taps everywhere on the powers and craft screens, with frames or none between them (so
// many land while panels fade and pictures fly): no power is ever in two places or lost, every slot holds
// its own kind, and the save document always says what the screen shows.
TEST_F(MenuInterfaceTest, NoTapSequenceLosesDuplicatesOrDesyncsAPower) {
    SaveLoadData doc;
    test::PastTutorials(doc);
    SetQuietly(doc.Game.Coins, 5000);
    // Each of the three groups is big enough to fuse once: four Fire target attacks, three Water
    // area attacks and three Earth defences. The single Fire defence and the equipped Earth attack
    // have no partners.
    for (int i = 0; i < 4; ++i) doc.Unequiped.attacks.push_back(Attack(Element::Fire, false, 0, 100));
    for (int i = 0; i < 3; ++i) doc.Unequiped.attacks.push_back(Attack(Element::Water, true, 1, 150));
    for (int i = 0; i < 3; ++i) doc.Unequiped.defences.push_back(Defence(Element::Earth, 0, 20));
    doc.Unequiped.defences.push_back(Defence(Element::Fire, 3, 80));
    doc.Equiped.targetAttack = Attack(Element::Earth, false, 2, 200);
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    // Eleven in the list (4 + 3 + 3 + 1) and one equipped. This has to follow any change to the
    // inventory above, since the count of powers at each step starts from it.
    int powers = 12;
    const std::string content = P("List/Inventory/View/Content/Power");
    const std::string panel = P("Popups/Description/Panel/");
    // Weighted by repeats: the craft screen and its button come up often enough to fuse.
    const std::vector<std::string> fixed = {P("TabBar/Powers"),
                                            P("TabBar/Craft"),
                                            P("TabBar/Craft"),
                                            P("TabBar/Map"),
                                            panel + "ActionButton",
                                            panel + "ActionButton",
                                            P("Screens/Craft/FuseButton"),
                                            P("Screens/Craft/FuseButton"),
                                            panel + "UpgradeButton",
                                            panel + "CloseButton",
                                            P("Popups/Description/Shade"),
                                            P("Screens/Powers/Slots/Defence"),
                                            P("Screens/Powers/Slots/Target"),
                                            P("Screens/Powers/Slots/Area"),
                                            P("Screens/Craft/Slots/Slot0"),
                                            P("Screens/Craft/Slots/Slot1"),
                                            P("Screens/Craft/Slots/Slot2"),
                                            P("Screens/Craft/FuseButton"),
                                            P("Screens/Craft/FuseButton")};
    // A fixed seed repeats the same sequence on every run with the same standard library. How the
    // distributions turn the generator's numbers into a range is left to the library, so another
    // one may play different taps.
    std::mt19937 rng(13);
    // Half of the picks fall on entries 0 to 3, the other half on 0 to 11, which covers the list
    // even when all twelve powers are unequipped. A number past the end of the list names no
    // object, and that step presses nothing.
    auto entry = [&] {
        // Often the first few: on the craft screen the fusable group stands there.
        const int top = std::uniform_int_distribution<>(0, 1)(rng) ? 3 : 11;
        return content + std::to_string(std::uniform_int_distribution<>(0, top)(rng));
    };
    int fuses = 0;
    PowerFuseController* fuse = MainMenuUI::registered()->gameObject().GetComponent<PowerFuseController>();
    // Counts fusions as the game reports them, which gives the expected number of powers without
    // repeating the fusing rules here.
    fuse->onFuse.Add([&fuses] { ++fuses; });
    // The order follows the numeric values of the power types, so the index into this array
    // doubles as the type expected in that slot.
    const char* kinds[] = {"Defence", "Target", "Area"};
    for (int step = 0; step < 800; ++step) {
        SCOPED_TRACE(step);
        // The fixed list has 19 paths, so picks 0 to 18 choose one of them and 19 to 39 an entry
        // of the list. The fuse button stands in it four times and so gets about one step in ten.
        const int pick = std::uniform_int_distribution<>(0, 39)(rng);
        std::string path = pick < static_cast<int>(fixed.size()) ? fixed[static_cast<size_t>(pick)] : entry();
        // A missing or hidden object is passed over, as a player could not tap it. Pressing the
        // button directly skips the hit test, so the press arrives even while something is drawn
        // over it.
        if (GameObject* go = game.Find(path); go && go->activeInHierarchy()) {
            if (Button* b = go->GetComponent<Button>()) b->Press();
        }
        // One step in four runs 12 frames and the others a single one, so most presses land while
        // the animations of earlier ones are still under way.
        game.Frames(std::uniform_int_distribution<>(0, 3)(rng) == 0 ? 12 : 1);

        // Every power record at most once among the list and the equip slots.
        std::vector<const PowerSettings*> seen;
        // Powers are told apart by address and not by their values, because the starting list has
        // several that are equal in every value.
        for (PowerUI* e : game.Inventory()->unequipedItems) {
            ASSERT_TRUE(e->power) << "a listed entry always shows a power";
            seen.push_back(e->power.get());
        }
        for (int k = 0; k < 3; ++k) {
            PowerUI* slot =
                game.Find(P(std::string("Screens/Powers/Slots/") + kinds[k]))->GetComponent<PowerUI>();
            if (!slot->power) continue;
            EXPECT_EQ(static_cast<int>(slot->power->TypeId()), k) << "each slot holds its own kind";
            seen.push_back(slot->power.get());
        }
        // std::unique only finds equal neighbours, hence the sort. If it returns the end, nothing
        // had to be dropped and no record appears twice.
        std::vector<const PowerSettings*> unique = seen;
        std::sort(unique.begin(), unique.end());
        ASSERT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "a power in two places";
        // A fusion turns three powers into one, so each takes two away: after two fusions 12 - 4 =
        // 8 must be left.
        ASSERT_EQ(static_cast<int>(seen.size()), powers - 2 * fuses) << "a power lost or made";
        // The fuse slots hold only listed powers, each once.
        std::vector<const PowerSettings*> placed;
        for (PowerUI* slot : fuse->powersToFuse)
            if (slot->power) placed.push_back(slot->power.get());
        // A power consumed by a fusion or otherwise gone from the inventory must not linger in a
        // fuse slot.
        for (const PowerSettings* p : placed) EXPECT_NE(std::find(seen.begin(), seen.end(), p), seen.end());
        // The save document and the store say what the screen shows.
        Saved shown;
        // Goes through the conversion to the stored types, so both sides are written by the same
        // Line functions. The entries are taken in the order of unequipedItems, which therefore
        // has to match the order in the document.
        for (PowerUI* e : game.Inventory()->unequipedItems) {
            if (auto* a = dynamic_cast<const AttackSettings*>(e->power.get()))
                shown.attacks.push_back(Line(StoredAttackSettings(*a)));
            else if (auto* d = dynamic_cast<const DefenceSettings*>(e->power.get()))
                shown.defences.push_back(Line(StoredDefenceSettings(*d)));
        }
        // An empty slot has a null power, both casts then give null, and the result is the empty
        // string that Of gives for an empty slot.
        auto slotLine = [&](int k) -> std::string {
            PowerUI* slot =
                game.Find(P(std::string("Screens/Powers/Slots/") + kinds[k]))->GetComponent<PowerUI>();
            if (auto* a = dynamic_cast<const AttackSettings*>(slot->power.get()))
                return Line(StoredAttackSettings(*a));
            if (auto* d = dynamic_cast<const DefenceSettings*>(slot->power.get()))
                return Line(StoredDefenceSettings(*d));
            return "";
        };
        shown.defence = slotLine(0);
        shown.target = slotLine(1);
        shown.area = slotLine(2);
        // Checked after every step, and fatal, so the step number in the trace points at the first
        // press that broke the match.
        ASSERT_EQ(Of(game.Data()), shown);
    }
    // Without a fusion the checks above would hold too easily. If a change to the paths or the
    // inventory makes this fail, the sequence has to be brought back to fusing.
    EXPECT_GT(fuses, 0) << "the sequence got as far as fusing";
    // The store may lag behind the document while saves are being gathered, so it is compared only
    // once, after the presses have stopped and there was time to write.
    game.Frames(90);
    EXPECT_EQ(Of(game.Stored()), Of(game.Data())) << "and the store has it once the save window closed";
}

// A stored inventory with pictures the game does not know and values past what the game makes: the menu
// shows every power (an unknown picture as its element's), works with them, and writes them back as the
// save rules say (an unknown picture as -1, everything else as it was read).
TEST_F(MenuInterfaceTest, UnknownPicturesAndOddValuesLoadAndComeBackAsTheSaveRulesSay) {
    SaveLoadData doc;
    test::PastTutorials(doc);
    StoredAttackSettings unknownPicture = Attack(Element::Fire, false, 0, 90);
    SetQuietly(unknownPicture.icon, 99);
    // Rareness 9 and level 25, where the maximum level is 10. Such a power must keep its numbers
    // instead of being cut down to the limits.
    StoredAttackSettings beyond = Attack(Element::Water, true, 9, 400, 25);
    StoredDefenceSettings plain = Defence(Element::Earth, 0, 10);
    SetQuietly(plain.element, 0);  // no element
    SetQuietly(plain.icon, -1);
    doc.Unequiped.attacks = {unknownPicture, beyond};
    doc.Unequiped.defences = {plain};
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    ASSERT_TRUE(game.Tap(P("TabBar/Powers")));
    game.Frames(40);
    ASSERT_EQ(game.Inventory()->unequipedItems.size(), 3u);
    const std::string fire = EntryPath(game, "Fire target r0 d90");
    ASSERT_FALSE(fire.empty());
    EXPECT_EQ(game.Find(fire + "/Icon")->GetComponent<Image>()->sprite, "flame") << "its element's picture";
    // Defences come before attacks in the list, so the one without an element is Power0.
    EXPECT_EQ(game.Find(P("List/Inventory/View/Content/Power0/Icon"))->GetComponent<Image>()->sprite,
              "checked-shield")
        << "a defence of no element: the kind's picture";

    // The one past the last level and the top rareness: shown, upgradable no further, fusable never.
    ASSERT_TRUE(game.Tap(EntryPath(game, "Water area r9 d400")));
    game.Frames(20);
    EXPECT_TRUE(game.Find(P("Popups/Description/Panel/UpgradeButton/Max"))->activeInHierarchy());
    ASSERT_TRUE(game.Tap(P("Popups/Description/Panel/ActionButton")));  // equip it
    game.Frames(30);
    // The trip to the craft screen and back lists the remaining odd powers under both tabs before
    // the document is read.
    ASSERT_TRUE(game.Tap(P("TabBar/Craft")));
    game.Frames(40);
    ASSERT_TRUE(game.Tap(P("TabBar/Powers")));
    game.Frames(40);

    SaveLoadData& now = game.Data();
    ASSERT_TRUE(now.Equiped.areaAttack);
    EXPECT_EQ(now.Equiped.areaAttack->rareness.Value(), 9);
    EXPECT_EQ(now.Equiped.areaAttack->level.Value(), 25);
    // The area attack went to its slot, so only the one with the unknown picture is left in the
    // list.
    ASSERT_EQ(now.Unequiped.attacks.size(), 1u);
    // The icon is read directly because the text lines of Of do not contain it.
    EXPECT_EQ(now.Unequiped.attacks[0].icon.Value(), -1) << "a picture not in the table is stored as -1";
    EXPECT_EQ(now.Unequiped.attacks[0].damage.Value(), 90);
    ASSERT_EQ(now.Unequiped.defences.size(), 1u);
    EXPECT_EQ(now.Unequiped.defences[0].element.Value(), 0);
    EXPECT_EQ(Of(game.Stored()), Of(now));
}

// The better-power reminder: once, from the fifth play, after the equip tutorial, while a power that
// stands against the buildings ahead waits in the list; it points at the powers tab, then at that card.
TEST_F(MenuInterfaceTest, TheReminderPointsOnceAtAPowerThatStandsAgainstTheBuildingsAhead) {
    // The first row meets every condition and each of the others breaks exactly one. The last two
    // use nine plays so that the number of plays cannot be what holds the reminder back.
    struct Case {
        const char* what;
        int played;
        bool equipTutorialPending;
        bool changedBefore;
        bool shows;
    } cases[] = {{"fifth play", 5, false, false, true},
                 {"fourth play", 4, false, false, false},
                 {"equip tutorial pending", 9, true, false, false},
                 {"powers changed before", 9, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts on an empty directory. The game of the row before was destroyed at the
        // end of its pass, and the change it stored must not reach this one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SaveLoadData doc;
        test::PastTutorials(doc);
        SetQuietly(doc.FTUE.EquipFTUE, c.equipTutorialPending);
        SetQuietly(doc.Game.TimesPlayed, c.played);
        SetQuietly(doc.Game.PowersChanged, c.changedBefore);
        // One of each element waits in the list and nothing is equipped: whatever the forecast, a power
        // that stands against it is there.
        doc.Unequiped.defences = {Defence(Element::Fire, 0, 20), Defence(Element::Earth, 0, 20),
                                  Defence(Element::Water, 0, 20)};
        test::MenuGame game(dir, &doc);
        ASSERT_TRUE(game.ToMenu());
        auto* reminder = MainMenuUI::registered()->gameObject().GetComponent<PowerChangeReminder>();
        ASSERT_TRUE(reminder);
        // Whether the reminder runs is settled by the time the menu is reached, so no further
        // frames are needed. Rows that expect nothing end here.
        EXPECT_EQ(reminder->running(), c.shows);
        if (!c.shows) continue;
        EXPECT_EQ(reminder->currentPart(), 0);
        EXPECT_TRUE(game.Find(P("Pointer/Finger"))->activeSelf());
        // Opening the tab the finger points at is what moves the reminder from part 0 to part 1.
        ASSERT_TRUE(game.Tap(P("TabBar/Powers")));
        game.Frames(40);
        ASSERT_EQ(reminder->currentPart(), 1);
        Button* target = reminder->TargetOf(1);
        ASSERT_TRUE(target);
        PowerUI* card = target->gameObject().GetComponent<PowerUI>();
        // The needed element is worked out from the same forecast the game uses, so the test does
        // not depend on which buildings lie ahead.
        const Element needed = BuildElementChecker::NeededAgainst(BuildElementChecker::TopElement());
        EXPECT_EQ(card->power->element, needed);
        EXPECT_TRUE(ElementUtil::IsStronger(needed, BuildElementChecker::TopElement()))
            << "its defence takes damage off the buildings' element";
        EXPECT_TRUE(game.Data().Game.PowersChanged.Value()) << "it never shows again";
        // Pressing the card does two things at once: it ends the reminder, and it opens the
        // description as usual.
        target->Press();
        game.Frames(20);
        EXPECT_FALSE(reminder->running());
        EXPECT_TRUE(game.Find(P("Popups/Description"))->activeInHierarchy())
            << "the card opened as a tap does";
    }
}

// The menu's gallery pages reach their state through the real buttons.
TEST(MenuGalleryTest, EveryPageReachesWhatItShows) {
    // Each page needs its own number of frames to play through its button presses. The pause page
    // needs the most, 260, because it has to get into a level first.
    struct Case {
        const char* page;
        int frames;
        const char* path;  // an object the page shows
        int tab;           // the tab chosen, -1: not checked
    } cases[] = {{"powers", 90, "Menu/Canvas/MainMenu/Screens/Powers/Slots/Target", 0},
                 {"description", 100, "Menu/Canvas/MainMenu/Popups/Description/Panel/ActionButton", 0},
                 {"fuse", 96, "Menu/Canvas/MainMenu/Screens/Craft/Slots/Burst", 1},
                 {"shop", 90, "Menu/Canvas/MainMenu/Screens/Shop/ChestPlace", 3},
                 {"pause", 260, "Main/Pause/Screen/Panel/ResumeButton", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        GameApp app;
        AppOptions options;
        options.headless = true;
        options.demo = std::string("menu:") + c.page;
        std::string error;
        ASSERT_TRUE(app.Boot(options, error)) << error;
        app.engine().RunFrames(c.frames);
        // The first four letters of the path are the scene, "Menu" or "Main", and the rest after
        // the slash is looked up inside it. A scene whose name has another length would need a
        // different split.
        Scene* scene = app.engine().scenes().GetSceneByName(std::string(c.path).substr(0, 4));
        ASSERT_TRUE(scene);
        GameObject* go = scene->Find(std::string(c.path).substr(5));
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->activeInHierarchy());
        if (c.tab >= 0) {
            ASSERT_TRUE(MainMenuUI::registered());
            EXPECT_EQ(MainMenuUI::registered()->tabNav->GetCurrentButtonId(), c.tab);
        }
        if (std::string(c.page) == "fuse") {
            // This path starts below the scene, without the leading "Menu/" that the table's paths
            // have.
            PowerUI* slot0 =
                scene->Find("Canvas/MainMenu/Screens/Craft/Slots/Slot0")->GetComponent<PowerUI>();
            ASSERT_TRUE(slot0->power);
            EXPECT_EQ(slot0->power->rareness, 1) << "fused";
        }
        // All pages run in one process and each boots a new app, so the current one is shut down
        // before the next pass begins.
        app.Quit();
    }
}

}  // namespace
}  // namespace lw
