/*
 * Plays the real game through DriverProcess and checks what it earns, spends and unlocks: energy,
 * chests and locations. Commands go out as JSON; the answers are compared with designer data read
 * from the assets and with the save document the game reports. Where a restart matters, a second
 * process starts on the same data directory after the first has ended, so only what was written to
 * disk carries over. Seed and clock are passed at each start, and tests that need time to pass
 * either advance the clock or restart with a later one.
 */
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/DriverProcess.h"
#include "meta/ChestRewardController.h"
#include "meta/LevelChestSettings.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

using nlohmann::json;

// A finger drawn right to left across the map screen's location cards: the next location slides in.
void SwipeToNextLocation(test::DriverProcess& game) {
    // The finger goes 700 units left at constant height, with one move on the way, so the game
    // sees a drag and not a tap. The answers are dropped; callers check the selected location or
    // the card in view instead.
    game.Send({{"cmd", "pointer"}, {"action", "down"}, {"x", 900}, {"y", 600}});
    game.Send({{"cmd", "pointer"}, {"action", "move"}, {"x", 500}, {"y", 600}});
    game.Send({{"cmd", "pointer"}, {"action", "up"}, {"x", 200}, {"y", 600}});
}

// The same moment as the 1717243200 Unix seconds used in the energy test; change both together, or
// the restart times there no longer count from the first start.
constexpr const char* kNow = "2024-06-01T12:00:00Z";
// Begins with a slash because it is appended to a level's scene name, as in "VerdantVale" +
// kChest.
constexpr const char* kChest = "/Canvas/Screens/Chest/View/ChestPart/OpenChest";

// Gives each test a data directory of its own, shared by all the game processes that test starts.
// That sharing is what lets a second process find the first one's save.
class EconomyE2eTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart, and the test name separates
    // the tests within one program. Clearing first matters because ids are reused: a leftover save
    // would turn a fresh start into a continued one.
    EconomyE2eTest() {
        dir = fs::temp_directory_path() / ("lw-econ-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs after the test body's locals are gone, so each DriverProcess has already ended its
    // child before the directory is deleted.
    ~EconomyE2eTest() override { fs::remove_all(dir); }
    // Returns a fresh list, so a test can append "--save" and a path for its first start and call
    // Args() again for a restart that relies on the data directory alone.
    std::vector<std::string> Args(const std::string& now = kNow) {
        return {"--data-dir", dir.string(), "--seed", "2", "--now", now};
    }
    // A file that can't be opened gives empty text, which the parser rejects with an exception, so
    // a wrong path fails the test instead of yielding an empty object.
    static json Asset(const std::string& file) {
        std::ifstream in(test::AssetsDir() + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        // The last two arguments let parse errors throw and let the asset files contain comments,
        // which plain JSON forbids.
        return json::parse(text.str(), nullptr, true, true);
    }
    // Plays levels with the built-in player until the menu has too little energy for a play.
    static void PlayUntilEnergyRunsOut(test::DriverProcess& game, int energyPerPlay) {
        // A failed ASSERT in this helper returns from the helper only; the calling test goes on
        // and fails at its own checks. go_on carries the built-in player past a level's end, so
        // one switch is enough for the whole loop.
        ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}, {"go_on", true}})["ok"]);
        // The limit ends the test if refunds or tuning ever keep the energy above the price of a
        // play.
        for (int level = 0; level < 60; ++level) {
            // 60 * 900 frames are fifteen minutes of game time at sixty frames a second, the
            // longest one level may take to come back to the menu.
            json menu =
                game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 60 * 900}});
            ASSERT_TRUE(menu["ok"]) << menu.dump();
            // Returns with the built-in player still on: the caller relies on it to press Play
            // once more, now without enough energy.
            if (game.Send({{"cmd", "state"}})["energy"].get<int>() < energyPerPlay) return;
        }
        FAIL() << "sixty levels and the energy never ran out";
    }
    fs::path dir;
};

TEST_F(EconomyE2eTest, EnergyRunsOutTheOfferShowsAndARestartAfterTheRefillPlaysAgain) {
    // Price and refill time come from the game's own settings, so retuning them needs no change
    // here.
    const json energy = Asset("meta/EnergySettings.json");
    const int perPlay = energy["energyPerPlay"];
    const int minutes = energy["minutesPerEnergy"];
    // Lives outside the block because the restart times are worked out from it after the first
    // game has ended.
    int left = 0;
    {
        test::DriverProcess game(Args());
        PlayUntilEnergyRunsOut(game, perPlay);
        game.Send({{"cmd", "seconds"}, {"s", 2}});  // the built-in player presses play; the offer opens
        json offer = game.Send({{"cmd", "find"}, {"path", "Menu/EnergyOffer/Shade/Panel/Title"}});
        EXPECT_TRUE(offer["active"]) << offer.dump();
        EXPECT_EQ(offer["text"], "Not enough energy");
        json watch = game.Send({{"cmd", "find"}, {"path", "Menu/EnergyOffer/Shade/Panel/WatchButton"}});
        EXPECT_TRUE(watch["interactable"])
            << "the ad network has a video ready (RewardedVideoE2eTest watches it)";
        json state = game.Send({{"cmd", "state"}});
        left = state["energy"];
        // Still in the menu with only these two scenes loaded, so the refused press started no
        // level.
        EXPECT_EQ(state["scenes"], json::array({"Main", "Menu"})) << "no level was paid for";
        EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
        // Wait gives -1 for a process ended by a signal, so 0 proves a normal exit. It also makes
        // sure the first game has let go of the data directory before the next one starts.
        EXPECT_EQ(game.Wait(), 0);
    }
    // Closed for as long as the missing units take: a minute short, one unit is still missing; the next
    // start, at the full time, can pay.
    const int wait = (perPlay - left) * minutes * 60;
    // Turns an offset from kNow into the text form that --now takes, in UTC: at(0) gives
    // "2024-06-01T12:00:00Z" and at(540) gives "2024-06-01T12:09:00Z".
    auto at = [](int seconds) {
        char text[32];
        const std::time_t t = 1717243200 + seconds;  // kNow
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
        return std::string(text);
    };
    // Units come back whole. With three missing at five minutes each, wait is 900 seconds; at 840
    // seconds only two have returned, which leaves the total at perPlay - 1.
    test::DriverProcess game(Args(at(wait - 60)));
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 600}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 1}});
    EXPECT_EQ(game.Send({{"cmd", "state"}})["energy"], perPlay - 1) << "a minute short: one unit missing";
    ASSERT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    // Needed here because game stays in scope while the next process starts on the same directory.
    // Wait also marks the child as reaped, so the destructor won't signal its old process id
    // later.
    game.Wait();
    test::DriverProcess again(Args(at(wait)));
    ASSERT_TRUE(again.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 600}})["ok"]);
    again.Send({{"cmd", "seconds"}, {"s", 1}});
    EXPECT_EQ(again.Send({{"cmd", "state"}})["energy"], perPlay);
    ASSERT_TRUE(again.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
    ASSERT_TRUE(again.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}})["ok"]);
    // The energy was exactly the price, so paying leaves zero; the play is already charged when
    // the level has loaded.
    EXPECT_EQ(again.Send({{"cmd", "state"}})["energy"], 0);
}

TEST_F(EconomyE2eTest, AFinishedLevelsChestPaysByTheLoopsReachedAndTheFreeChestCooksOnTheClock) {
    // The starter save replaces a fresh start, so the game opens on the menu and not in the
    // tutorial level.
    std::vector<std::string> args = Args();
    args.push_back("--save");
    args.push_back(test::AssetsDir() + "/sim/StarterSave.save");
    test::DriverProcess game(args);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    // Kept as the baseline for the energy comparison after the chest has been opened.
    json before = game.Send({{"cmd", "state"}});
    EXPECT_EQ(before["chestSecondsLeft"], 43200) << "the starter save's chest was stored at this very moment";
    EXPECT_EQ(before["playerLevel"], 1);
    EXPECT_EQ(before["location"], 0);
    ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
    ASSERT_TRUE(
        game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 900}})["ok"]);
    // Switched off so that the chest stays closed until the test taps it; the checks before that
    // tap depend on it.
    game.Send({{"cmd", "autoplay"}, {"on", false}});
    game.Send({{"cmd", "seconds"}, {"s", 1}});
    json ended = game.Send({{"cmd", "state"}});
    // The loop count decides the size of the reward, so it is read at the level's end and used
    // below to work out the expected amounts.
    const int loops = ended["loopCount"];
    EXPECT_EQ(ended["coins"], 0) << "nothing before the chest opens";
    json cont =
        game.Send({{"cmd", "find"}, {"path", "VerdantVale/Canvas/Screens/Lose/Panel/ContinueButton"}});
    EXPECT_FALSE(cont["interactable"]) << "the end screen waits for the chest";
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", std::string("VerdantVale") + kChest}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 2}});

    // What the designer data says a chest of this many loops holds.
    LevelChestSettings s;
    // The settings are rebuilt by hand from the asset: a two-element array becomes a minimum and a
    // maximum, and each key of the curve is a pair of numbers taken in file order.
    const json chest = Asset("meta/LevelChestSettings.json");
    s.coinMinMax = {chest["coinMinMax"][0], chest["coinMinMax"][1]};
    s.crystalMinMax = {chest["crystalMinMax"][0], chest["crystalMinMax"][1]};
    for (const auto& key : chest["lvlMulti"]["keys"]) s.lvlMulti.keys.push_back({key[0], key[1]});
    const int total = Asset("map/PlayerLoopSettings.json")["totalLoopCount"];
    // ChestRewardController's own functions turn loops and designer data into the expected
    // amounts, so a retuned asset moves the expectation with it.
    const float multi = ChestRewardController::Multiplier(loops, total, s.lvlMulti);
    const int coins = ChestRewardController::CurrencyAmount(loops, total, s.coinMinMax, multi);
    const int crystals = ChestRewardController::CurrencyAmount(loops, total, s.crystalMinMax, multi);
    json state = game.Send({{"cmd", "state"}});
    // Guards the equality below: with an expected amount of zero, a chest that paid nothing would
    // pass, since the coins were zero before it opened.
    EXPECT_GT(coins, 0);
    EXPECT_EQ(state["coins"], coins) << loops << " loops";
    EXPECT_EQ(state["crystals"], crystals) << loops << " loops";
    // The comparison is strict. Starting from 30, an energy of 20 fails and 21 passes.
    EXPECT_GT(state["energy"].get<int>(), before["energy"].get<int>() - 10)
        << "the chest gave some energy back";
    // The save command answers with the document as a string inside its JSON, hence the second
    // parse. The lines below check that state and save document agree on the same values.
    json doc = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
    EXPECT_EQ(doc["Game"]["Coins"]["Value"], state["coins"]);
    EXPECT_EQ(doc["Game"]["Crystals"]["Value"], state["crystals"]);
    EXPECT_EQ(doc["Game"]["Energy"]["Value"], state["energy"]);
    EXPECT_EQ(doc["Game"]["PlayerLevel"]["Value"], state["playerLevel"]);
    // A power may land in either list, so the two sizes are added.
    EXPECT_GE(doc["Unequiped"]["attacks"].size() + doc["Unequiped"]["defences"].size(), 1u);
    // Asked for again because an answer is a snapshot; the earlier cont still says the button is
    // blocked.
    cont = game.Send({{"cmd", "find"}, {"path", "VerdantVale/Canvas/Screens/Lose/Panel/ContinueButton"}});
    EXPECT_TRUE(cont["interactable"]);

    // The shop's chest: twelve hours of clock, less a second, then the last second; then open it in the
    // shop through taps.
    game.Send({{"cmd", "clock"}, {"advance_s", 43199}});
    // 43200 - 43199 leaves exactly 1 although a whole level was played in between: running frames
    // doesn't move this clock, only the clock command does.
    EXPECT_EQ(game.Send({{"cmd", "state"}})["chestSecondsLeft"], 1);
    ASSERT_TRUE(
        game.Send({{"cmd", "tap"}, {"path", "VerdantVale/Canvas/Screens/Lose/Panel/ContinueButton"}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 600}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 1}});
    const std::string shop = "Menu/Canvas/MainMenu/Screens/Shop/ChestPlace/FreeChest/";
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/TabBar/Shop"}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 1}});
    // With one second left the timer still counts and the chest can't be pressed; this is the last
    // state before it turns free.
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", shop + "Timer"}})["text"], "00:00:01");
    EXPECT_FALSE(game.Send({{"cmd", "find"}, {"path", shop + "Chest"}})["interactable"]);
    game.Send({{"cmd", "clock"}, {"advance_s", 1}});
    // Gives the menu frames to run after the clock jump, before the timer text and the mark on the
    // tab are read.
    game.Send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(game.Send({{"cmd", "state"}})["chestSecondsLeft"], 0);
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", shop + "Timer"}})["text"], "GET FREE!");
    json mark = game.Send({{"cmd", "find"}, {"path", "Menu/Canvas/MainMenu/TabBar/Shop/ChestMark"}});
    EXPECT_TRUE(mark["active"]) << mark.dump();
    doc = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
    // Counted just before the tap, because the level's chest has already added powers to these
    // lists.
    const size_t powersBefore = doc["Unequiped"]["attacks"].size() + doc["Unequiped"]["defences"].size();
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", shop + "Chest"}})["ok"]);
    game.Send({{"cmd", "tap"}, {"path", shop + "Chest"}});  // a second tap opens nothing
    doc = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
    const size_t after = doc["Unequiped"]["attacks"].size() + doc["Unequiped"]["defences"].size();
    // One free chest adds two to four powers, attacks and defences together: from 3 stored, the
    // count must end at 5, 6 or 7.
    EXPECT_GE(after, powersBefore + 2);
    EXPECT_LE(after, powersBefore + 4);
    // Opening starts a full new wait of twelve hours, and the tab's mark goes out with it.
    EXPECT_EQ(game.Send({{"cmd", "state"}})["chestSecondsLeft"], 43200);
    EXPECT_FALSE(
        game.Send({{"cmd", "find"}, {"path", "Menu/Canvas/MainMenu/TabBar/Shop/ChestMark"}})["active"]);
    // Set back a year, the stored moment lies in the future and counts as now: never more than a cooking.
    game.Send({{"cmd", "clock"}, {"advance_s", -365 * 24 * 3600}});
    // Plain subtraction would give 43200 + 31536000 = 31579200 seconds, a wait of over a year; the
    // cap keeps it at 43200.
    EXPECT_EQ(game.Send({{"cmd", "state"}})["chestSecondsLeft"], 43200);
}

// The level's reward must not depend on the player opening the chest: it is still owed at quit and
// shows up as coins on the next start.
TEST_F(EconomyE2eTest, AChestLeftUnopenedWhenTheGameQuitsStillPays) {
    std::vector<std::string> args = Args();
    args.push_back("--save");
    args.push_back(test::AssetsDir() + "/sim/StarterSave.save");
    {
        test::DriverProcess game(args);
        ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
        ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
        ASSERT_TRUE(
            game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 900}})["ok"]);
        game.Send({{"cmd", "autoplay"}, {"on", false}});
        EXPECT_EQ(game.Send({{"cmd", "state"}})["coins"], 0);
        EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
        // Without this wait the destructor at the end of the block would kill the process,
        // possibly before its closing writes are done.
        game.Wait();
    }
    // Started without "--save", so the coins found here can only come from the data directory the
    // first game left behind.
    test::DriverProcess again(Args());
    ASSERT_TRUE(again.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    EXPECT_GT(again.Send({{"cmd", "state"}})["coins"].get<int>(), 0) << "the chest paid as the game closed";
}

TEST_F(EconomyE2eTest, ARunThatReachesTheLastLoopOpensTheSecondLocation) {
    std::vector<std::string> args = Args();
    args.push_back("--save");
    args.push_back(test::AssetsDir() + "/sim/ChampionSave.save");
    test::DriverProcess game(args);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
    ASSERT_TRUE(
        game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 900}})["ok"]);
    json doc = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
    const int total = Asset("map/PlayerLoopSettings.json")["totalLoopCount"];
    // An ASSERT because the lines below index both locations.
    ASSERT_EQ(doc["Locations"]["locations"].size(), 2u);
    // The top score equals the total only if the run got to the last loop, which is the condition
    // for opening the second location.
    EXPECT_EQ(doc["Locations"]["locations"][0]["TopScore"]["Value"], total);
    EXPECT_TRUE(doc["Locations"]["locations"][1]["isOpen"]["Value"]);
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    game.Wait();

    // After a restart the second card is open; a swipe on the map screen selects it and Play loads it.
    test::DriverProcess reach(Args());
    ASSERT_TRUE(reach.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    reach.Send({{"cmd", "seconds"}, {"s", 1}});
    const std::string cards = "Menu/Canvas/MainMenu/Screens/Map/LocationPlace/Cards/";
    EXPECT_FALSE(reach.Send({{"cmd", "find"}, {"path", cards + "Card1/Hint"}})["active"]) << "open: no hint";
    SwipeToNextLocation(reach);
    // Checked with no wait after the swipe: the selection changes with the gesture, not when the
    // card's slide ends.
    EXPECT_EQ(reach.Send({{"cmd", "state"}})["location"], 1);
    ASSERT_TRUE(reach.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
    ASSERT_TRUE(reach.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}})["ok"]);
    // Switched on before waiting for onLevelStart, because a loaded level stands still until its
    // first tap, and here the built-in player gives it.
    ASSERT_TRUE(reach.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
    ASSERT_TRUE(reach.Send({{"cmd", "until"}, {"signal", "GameC.onLevelStart"}, {"max_frames", 600}})["ok"]);
    json state = reach.Send({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"], json::array({"Main", "AshenReach"}));
    EXPECT_EQ(state["location"], 1);
    EXPECT_TRUE(
        reach.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 900}})["ok"]);
}

// The stored choice of location does not outlive the menu: every menu load, the first of a session
// included, selects the first location and writes it back, so a save left on Ashen Reach (open, never
// played) opens on Verdant Vale's card and Play starts Verdant Vale. The card in view, the stored
// selection and the level Play loads agree at every step, also after a swipe to Ashen Reach and a restart.
TEST_F(EconomyE2eTest, EveryStartShowsAndPlaysTheFirstLocationWhateverTheSaveHadSelected) {
    const std::string map = "Menu/Canvas/MainMenu/Screens/Map/";
    const std::string cards = map + "LocationPlace/Cards/";
    // A card is in view when its centre lies inside the strip that shows the cards.
    auto inView = [&](test::DriverProcess& game, int card) {
        // substr drops the trailing slash of cards, which turns the prefix for children into the
        // path of the strip itself.
        json strip = game.Send({{"cmd", "find"}, {"path", cards.substr(0, cards.size() - 1)}})["rect"];
        json rect = game.Send({{"cmd", "find"}, {"path", cards + "Card" + std::to_string(card)}})["rect"];
        // Element 0 is the left edge and element 2 the width. With a strip from 100 to 900, a card
        // at 200 and 600 wide has its centre at 500 and is in view; the same card at 1000 has it
        // at 1300 and is not.
        const float centre = rect[0].get<float>() + rect[2].get<float>() / 2;
        return centre > strip[0].get<float>() && centre < strip[0].get<float>() + strip[2].get<float>();
    };
    // The top score under the cards, of the location selected.
    const json save = Asset("sim/AshenVeteranSave.save");
    const int total = Asset("map/PlayerLoopSettings.json")["totalLoopCount"];
    // Takes the score from the fixture, not from the running game. That holds for location 0 up to
    // the last check because only Ashen Reach is played before it, and location 1 is compared only
    // before its first play. A score of 0 of 10 reads "Loop 0/10" on the second line.
    auto topScore = [&](int location) {
        const int top = save["Locations"]["locations"][location]["TopScore"]["Value"];
        return "Top Score:\nLoop " + std::to_string(top) + "/" + std::to_string(total);
    };
    auto shownScore = [&](test::DriverProcess& game) {
        return game.Send({{"cmd", "find"}, {"path", map + "LocationPlace/TopScore"}})["text"]
            .get<std::string>();
    };
    // The selected location as the save document holds it, checked next to the state's "location"
    // to show that the two agree.
    auto stored = [](test::DriverProcess& game) {
        json doc = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
        return doc["Game"]["Level"]["Value"].get<int>();
    };
    // A failed ASSERT leaves only this lambda, not the test. The extra second lets the menu settle
    // before cards are measured or swiped.
    auto menu = [](test::DriverProcess& game) {
        ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
        game.Send({{"cmd", "seconds"}, {"s", 1}});
    };
    std::vector<std::string> args = Args();
    args.push_back("--save");
    args.push_back(test::AssetsDir() + "/sim/AshenVeteranSave.save");
    {
        // The fixture: both locations open, Ashen Reach selected and never played.
        ASSERT_EQ(save["Game"]["Level"]["Value"], 1);
        // These checks guard the fixture: if the second location were closed or already played,
        // the steps below would no longer test what they describe.
        ASSERT_TRUE(save["Locations"]["locations"][1]["isOpen"]["Value"]);
        ASSERT_EQ(save["Locations"]["locations"][1]["TopScore"]["Value"], 0);
        test::DriverProcess game(args);
        menu(game);
        EXPECT_EQ(game.Send({{"cmd", "state"}})["location"], 0);
        EXPECT_EQ(stored(game), 0) << "the menu wrote its selection back";
        EXPECT_TRUE(inView(game, 0));
        EXPECT_FALSE(inView(game, 1));
        EXPECT_EQ(shownScore(game), topScore(0));
        // A swipe selects Ashen Reach: its card slides in and the save holds it, until the game quits.
        SwipeToNextLocation(game);
        // The two seconds are for the card's slide, since inView measures where the card actually
        // is.
        game.Send({{"cmd", "seconds"}, {"s", 2}});
        EXPECT_EQ(game.Send({{"cmd", "state"}})["location"], 1);
        EXPECT_EQ(stored(game), 1);
        EXPECT_TRUE(inView(game, 1));
        // Both cards are checked at each step, so a strip that shows neither or both fails too.
        EXPECT_FALSE(inView(game, 0));
        EXPECT_EQ(shownScore(game), topScore(1));
        // Ashen Reach played and left: the menu is back on the first location.
        ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", map + "PlayButton"}})["ok"]);
        ASSERT_TRUE(
            game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}})["ok"]);
        EXPECT_EQ(game.Send({{"cmd", "state"}})["scenes"], json::array({"Main", "AshenReach"}));
        ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}, {"go_on", true}})["ok"]);
        ASSERT_TRUE(
            game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 60 * 900}})["ok"]);
        // Left on, the built-in player would press Play from the menu and start another level
        // before the swipe below.
        game.Send({{"cmd", "autoplay"}, {"on", false}});
        game.Send({{"cmd", "seconds"}, {"s", 1}});
        json back = game.Send({{"cmd", "state"}});
        EXPECT_EQ(back["scenes"], json::array({"Main", "Menu"}));
        EXPECT_EQ(back["location"], 0);
        EXPECT_TRUE(inView(game, 0));
        EXPECT_FALSE(inView(game, 1));
        // Ashen Reach chosen again, then the game quits with it stored.
        SwipeToNextLocation(game);
        game.Send({{"cmd", "seconds"}, {"s", 2}});
        // The restart proves something only if the second location is really stored at this point.
        EXPECT_EQ(stored(game), 1);
        EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
        EXPECT_EQ(game.Wait(), 0);
    }
    test::DriverProcess again(Args());
    menu(again);
    EXPECT_EQ(again.Send({{"cmd", "state"}})["location"], 0);
    // The stored 1 from before the quit has been overwritten with 0 by loading the menu alone,
    // with no input from the player.
    EXPECT_EQ(stored(again), 0);
    EXPECT_TRUE(inView(again, 0));
    EXPECT_FALSE(inView(again, 1));
    EXPECT_EQ(shownScore(again), topScore(0));
    ASSERT_TRUE(again.Send({{"cmd", "tap"}, {"path", map + "PlayButton"}})["ok"]);
    ASSERT_TRUE(again.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}})["ok"]);
    EXPECT_EQ(again.Send({{"cmd", "state"}})["scenes"], json::array({"Main", "VerdantVale"}));
}

}  // namespace
}  // namespace lw
