// The menu through the driver, as a player would go: from a save with a dozen powers, equip one from the
// list, fuse three equal powers into one of the next rareness, upgrade one for coins, play a level and
// find the equipped powers on the hero; then restart the program and find everything as it was left.

#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "content/MenuTestSupport.h"
#include "e2e/DriverProcess.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::Attack;
using test::Defence;

// Ends in a slash, so that the tests append the rest of a path directly, as in kMenu +
// "TabBar/Craft".
const std::string kMenu = "Menu/Canvas/MainMenu/";

// Gives the test a directory of its own and wraps the driver's commands. Find and Tap check the
// driver's answer and name the path on failure, so that the test body reads as a list of player
// actions.
class MenuE2eTest : public ::testing::Test {
protected:
    MenuE2eTest() {
        // The process id and the test's name keep runs side by side apart. The directory is
        // emptied first, since a killed run may have left one behind under a reused id.
        dir = fs::temp_directory_path() / ("lw-menu-e2e-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs after the test body, when the game processes local to it are already gone.
    ~MenuE2eTest() override { fs::remove_all(dir); }

    // Uses EXPECT, as ASSERT needs a void function, so the answer comes back even when nothing was
    // found. A field missing from it then reads as null, and the caller's own check fails too.
    json Find(test::DriverProcess& game, const std::string& path) {
        json answer = game.Send({{"cmd", "find"}, {"path", path}});
        EXPECT_TRUE(answer["ok"]) << path;
        EXPECT_TRUE(answer["found"]) << path;
        return answer;
    }
    // Taps, then runs `settle` frames so that the screen has reacted before the next look at it. A
    // failed ASSERT here leaves only Tap; the test itself goes on and fails at a later check.
    void Tap(test::DriverProcess& game, const std::string& path, int settle = 30) {
        json answer = game.Send({{"cmd", "tap"}, {"path", path}});
        ASSERT_TRUE(answer["ok"]) << path << " " << answer.dump();
        game.Send({{"cmd", "frames"}, {"n", settle}});
    }
    // The answer carries the save as a string that is itself JSON, hence the second parse.
    json Save(test::DriverProcess& game) {
        return json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
    }
    // A stored power as the driver tells a power.
    static json Told(const json& stored, const char* kind) {
        // The save wraps each number as {"Value": n}; the driver tells it bare. The kind comes
        // from the caller, who knows which slot the power was read from.
        json out{{"kind", kind},
                 {"element", stored["element"]["Value"]},
                 {"rareness", stored["rareness"]["Value"]},
                 {"level", stored["level"]["Value"]}};
        // Attacks carry damage and defences a percentage, so just one of the two keys is written.
        // An extra key would break the whole-object comparisons in the test.
        if (stored.contains("damage"))
            out["damage"] = stored["damage"]["Value"];
        else
            out["defencePercent"] = stored["defencePercent"]["Value"];
        return out;
    }

    fs::path dir;
};

// The steps build on each other: list sizes, coins and slots checked late depend on what was done
// before. The first game ends before the second starts on the same data directory.
TEST_F(MenuE2eTest, EquipFuseUpgradePlayAndFindEverythingAgainAfterARestart) {
    SaveLoadData doc;
    test::PastTutorials(doc);
    SetQuietly(doc.Game.Coins, 1000);
    // Arguments are element, area or not, rareness and damage. Three Fire target attacks of
    // rareness 0 are there to be fused, and just one attack is both Water and area, so the search
    // below has a single answer.
    doc.Unequiped.attacks = {Attack(Element::Fire, false, 0, 120),  Attack(Element::Fire, false, 0, 100),
                             Attack(Element::Fire, false, 0, 100),  Attack(Element::Earth, false, 1, 150),
                             Attack(Element::Water, true, 1, 150),  Attack(Element::Fire, true, 0, 100),
                             Attack(Element::Water, false, 2, 225), Attack(Element::Earth, true, 3, 300)};
    doc.Unequiped.defences = {Defence(Element::Fire, 0, 20), Defence(Element::Earth, 1, 40),
                              Defence(Element::Water, 0, 20), Defence(Element::Water, 2, 60)};
    const fs::path savePath = dir / "dozen.save";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(savePath) << SaveDocumentJson::Write(doc);

    // Declared outside the block because the restarted game is compared with it.
    json equipped;
    {
        test::DriverProcess game({"--data-dir", dir.string(), "--save", savePath.string(), "--seed", "3"});
        ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 600}})["ok"]);
        game.Send({{"cmd", "seconds"}, {"s", 1}});
        json list = game.Send({{"cmd", "children"}, {"path", kMenu + "List/Inventory/View/Content"}});
        // 8 attacks and 4 defences. The loop below asks for Power0 to Power11, so a different
        // count ends the test here.
        ASSERT_EQ(list["children"].size(), 12u);

        // Equip: the Water area attack of rareness 1 (the list in the equip order: defences first).
        Tap(game, kMenu + "TabBar/Powers");
        std::string area;
        for (int i = 0; i < 12 && area.empty(); ++i) {
            const std::string path = kMenu + "List/Inventory/View/Content/Power" + std::to_string(i);
            json power = Find(game, path)["power"];
            // Searched by content, so the test needs no fixed position for the power. The element
            // number 3 is Water.
            if (power["kind"] == "area" && power["element"] == 3) area = path;
        }
        ASSERT_FALSE(area.empty());
        Tap(game, area);
        EXPECT_EQ(Find(game, kMenu + "Popups/Description/Panel/ActionButton/Label")["text"], "EQUIP");
        Tap(game, kMenu + "Popups/Description/Panel/ActionButton");
        json slot = Find(game, kMenu + "Screens/Powers/Slots/Area")["power"];
        EXPECT_EQ(slot["element"], 3);
        EXPECT_EQ(slot["rareness"], 1);
        // The slot on the screen and the stored slot are both checked, as the restart depends on
        // the stored one.
        EXPECT_EQ(Save(game)["Equiped"]["areaAttack"]["element"]["Value"], 3);

        // Fuse: on the craft screen the three Fire target attacks stand first; the 120 one is placed first.
        Tap(game, kMenu + "TabBar/Craft");
        // The index moves on with each tap, which relies on a placed power leaving the others at
        // their positions.
        for (int i = 0; i < 3; ++i)
            Tap(game, kMenu + "List/Inventory/View/Content/Power" + std::to_string(i), 2);
        EXPECT_TRUE(Find(game, kMenu + "Screens/Craft/FuseButton")["interactable"]);
        Tap(game, kMenu + "Screens/Craft/FuseButton");
        json grown = Find(game, kMenu + "Screens/Craft/Slots/Slot0")["power"];
        EXPECT_EQ(grown["rareness"], 1);
        // Twice the 120 of the power placed first; a 100 one doubled would give 200.
        EXPECT_EQ(grown["damage"], 240);
        json afterFuse = Save(game);
        // Equipping the area attack left 7. Fusing takes three and gives one back, 7 - 3 + 1 = 5,
        // so the save counts the grown power as unequipped although it stands in the craft slot.
        EXPECT_EQ(afterFuse["Unequiped"]["attacks"].size(), 5u) << "8, one into the slot, two fused away";

        // Equip the grown one and upgrade it once: 50 coins for level 1 (assets/ui/Menu.json).
        Tap(game, kMenu + "TabBar/Powers");
        std::string bolt;
        for (int i = 0; i < 10 && bolt.empty(); ++i) {
            const std::string path = kMenu + "List/Inventory/View/Content/Power" + std::to_string(i);
            json power = Find(game, path)["power"];
            // Only the fused power fits: the other target attack of rareness 1 is Earth. Nine
            // powers are in the list now, 5 attacks and 4 defences.
            if (power["kind"] == "target" && power["element"] == 1 && power["rareness"] == 1) bolt = path;
        }
        ASSERT_FALSE(bolt.empty());
        Tap(game, bolt);
        Tap(game, kMenu + "Popups/Description/Panel/ActionButton");
        // Tapping the filled slot opens the same popup, now for the equipped power and with its
        // upgrade price.
        Tap(game, kMenu + "Screens/Powers/Slots/Target");
        EXPECT_EQ(Find(game, kMenu + "Popups/Description/Panel/UpgradeButton/Cost/Price")["text"], "x50");
        Tap(game, kMenu + "Popups/Description/Panel/UpgradeButton", 5);
        EXPECT_EQ(game.Send({{"cmd", "state"}})["coins"], 950);
        Tap(game, kMenu + "Popups/Description/Panel/CloseButton");
        json target = Find(game, kMenu + "Screens/Powers/Slots/Target")["power"];
        EXPECT_EQ(target["level"], 2);
        // A tenth more than the 240 before the upgrade.
        EXPECT_EQ(target["damage"], 264);

        // Play: the hero takes exactly the three slotted powers into the level.
        json saved = Save(game);
        // No defence was equipped, so its slot must be null rather than left out.
        equipped = {{"defence", nullptr},
                    {"target", Told(saved["Equiped"]["targetAttack"], "target")},
                    {"area", Told(saved["Equiped"]["areaAttack"], "area")}};
        // Also proves that Told gives the driver's own form, which the comparison with the hero's
        // powers relies on.
        EXPECT_EQ(equipped["target"], target);
        Tap(game, kMenu + "TabBar/Map");
        // One frame only, so that the wait for the level begins right after the tap.
        Tap(game, kMenu + "Screens/Map/PlayButton", 1);
        ASSERT_TRUE(
            game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 600}})["ok"]);
        game.Send({{"cmd", "seconds"}, {"s", 1}});
        json state = game.Send({{"cmd", "state"}});
        EXPECT_EQ(state["heroPowers"], equipped) << state.dump();
        EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
        // Waits for the process to end, so that the next one does not share the data directory
        // with it, and checks its exit code.
        EXPECT_EQ(game.Wait(), 0);
    }

    // Started again from what it stored: the same slots, the same list, the same coins.
    test::DriverProcess again({"--data-dir", dir.string(), "--seed", "3"});
    ASSERT_TRUE(again.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 600}})["ok"]);
    again.Send({{"cmd", "seconds"}, {"s", 1}});
    EXPECT_EQ(again.Send({{"cmd", "state"}})["coins"], 950);
    Tap(again, kMenu + "TabBar/Powers");
    EXPECT_EQ(Find(again, kMenu + "Screens/Powers/Slots/Target")["power"], equipped["target"]);
    EXPECT_EQ(Find(again, kMenu + "Screens/Powers/Slots/Area")["power"], equipped["area"]);
    EXPECT_EQ(Find(again, kMenu + "Screens/Powers/Slots/Defence")["power"], nullptr);
    json list = again.Send({{"cmd", "children"}, {"path", kMenu + "List/Inventory/View/Content"}});
    EXPECT_EQ(list["children"].size(), 8u) << "12, two fused away, two in slots";
    EXPECT_TRUE(again.Send({{"cmd", "quit"}})["ok"]);
}

}  // namespace
}  // namespace lw
