#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "e2e/DriverProcess.h"
#include "save/SaveDocumentJson.h"
#include "services/SqliteKeyValueStore.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class GameFlowE2eTest : public ::testing::Test {
protected:
    GameFlowE2eTest() {
        dir = fs::temp_directory_path() / ("lw-e2e-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~GameFlowE2eTest() override { fs::remove_all(dir); }
    std::vector<std::string> Args() { return {"--data-dir", dir.string(), "--seed", "1"}; }
    fs::path dir;
};

TEST_F(GameFlowE2eTest, FreshOfflineStartReachesTheFirstTutorialLevelWithinFiveSeconds) {
    test::DriverProcess game(Args());
    // Offline, the flags settle at once; the first level loads after that.
    json ready =
        game.Send({{"cmd", "until"}, {"signal", "FirebaseABHelper.OnABValueReady"}, {"max_frames", 300}});
    ASSERT_TRUE(ready["ok"]) << ready.dump();
    json loaded = game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}});
    ASSERT_TRUE(loaded["ok"]) << loaded.dump();
    EXPECT_LE(loaded["time"].get<double>(), 5.0);
    json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"], json::array({"Main", "TutorialRoad"}));
    EXPECT_EQ(state["levelState"], 0) << "waiting for the first tap";
    json signals = game.Send({{"cmd", "signals"}});
    ASSERT_GE(signals["signals"].size(), 2u);
    EXPECT_EQ(signals["signals"][0]["name"], "GameC.onInitComplite");
    std::vector<std::string> names;
    for (const json& raised : signals["signals"]) names.push_back(raised["name"]);
    EXPECT_NE(std::find(names.begin(), names.end(), "FirebaseABHelper.OnABValueReady"), names.end());
    EXPECT_EQ(signals["signals"].back()["name"], "GameC.onLevelLoad");
    EXPECT_EQ(signals["signals"].back()["args"], json::array({1}));
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

TEST_F(GameFlowE2eTest, SavedDocumentOnDiskEqualsWhatTheGameReports) {
    std::string reported;
    {
        test::DriverProcess game(Args());
        ASSERT_TRUE(
            game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}})["ok"]);
        // Starting the level counts a play, which asks for a save. The launch's session count opened a
        // save window a moment before, so the play is written when that window closes.
        ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "TutorialRoad/Canvas/TouchArea"}})["ok"]);
        EXPECT_EQ(game.Send({{"cmd", "state"}})["levelState"], 1);
        game.Send({{"cmd", "seconds"}, {"s", 1.1}});
        reported = game.Send({{"cmd", "save"}})["json"];
        json stored = game.Send({{"cmd", "store"}, {"key", "Data"}});
        EXPECT_EQ(stored["value"], reported);
        game.Kill();  // no quit-time write: what is on disk was written at the change
    }
    SqliteKeyValueStore store(dir / "loopwarden.db");
    auto text = store.GetString("Data");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, reported);
    EXPECT_NE(reported.find("\"TimesPlayed\":{\"Value\":1}"), std::string::npos);
}

TEST_F(GameFlowE2eTest, TutorialLevelToMenuAndBackIntoALevel) {
    test::DriverProcess game(Args());
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "TutorialRoad/Canvas/TouchArea"}})["ok"]);
    // The narrator holds the walk until its lines are read; the level then ends at its first loop.
    const std::string next = "TutorialRoad/Pointers/Narrator/Panel/NextButton";
    for (int i = 0; i < 400 && game.Send({{"cmd", "state"}})["levelState"] != 2; ++i) {
        if (game.Send({{"cmd", "find"}, {"path", next}}).value("active", false)) {
            game.Send({{"cmd", "tap"}, {"path", next}});
            game.Send({{"cmd", "tap"}, {"path", next}});
        }
        game.Send({{"cmd", "seconds"}, {"s", 0.25}});
    }
    ASSERT_EQ(game.Send({{"cmd", "state"}})["levelState"], 2);
    const std::string cont = "TutorialRoad/Canvas/Screens/Win/Panel/ContinueButton";
    game.Send({{"cmd", "seconds"}, {"s", 3}});  // the end delay, then the win screen with its chest
    ASSERT_TRUE(game.Send(
        {{"cmd", "tap"}, {"path", "TutorialRoad/Canvas/Screens/Chest/View/ChestPart/OpenChest"}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 3}});
    json button = game.Send({{"cmd", "find"}, {"path", cont}});
    EXPECT_TRUE(button["active"]);
    EXPECT_TRUE(button["interactable"]);
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", cont}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    EXPECT_EQ(game.Send({{"cmd", "state"}})["scenes"], json::array({"Main", "Menu"}));
    // The loading cover fades before the menu takes presses.
    game.Send({{"cmd", "seconds"}, {"s", 1}});
    // The equip tutorial comes first: the player taps where its finger points until it is done.
    int taps = 0;
    for (int i = 0; i < 200 && taps < 10; ++i) {
        json finger = game.Send({{"cmd", "find"}, {"path", "Menu/Pointers/Finger"}});
        if (!finger.value("active", false)) {
            if (!game.Send({{"cmd", "find"}, {"path", "Menu/TutorialVeil/Backdrop"}})
                     .value("active", false) &&
                taps > 0)
                break;
        } else {
            game.Send({{"cmd", "frames"}, {"n", 30}});  // the finger on a button that has slid into place
            finger = game.Send({{"cmd", "find"}, {"path", "Menu/Pointers/Finger"}});
            game.Send({{"cmd", "pointer"},
                       {"action", "down"},
                       {"x", finger["pivot"][0]},
                       {"y", finger["pivot"][1]}});
            game.Send(
                {{"cmd", "pointer"}, {"action", "up"}, {"x", finger["pivot"][0]}, {"y", finger["pivot"][1]}});
            ++taps;
        }
        game.Send({{"cmd", "frames"}, {"n", 5}});
    }
    EXPECT_EQ(taps, 4);
    game.Send({{"cmd", "seconds"}, {"s", 1}});  // the map screen slides in after the tutorial's last tap
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}})["ok"]);
    json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"].size(), 2u);
    EXPECT_EQ(state["levelState"], 0);
}

TEST_F(GameFlowE2eTest, BadCommandsAnswerWithAnErrorAndTheDriverCarriesOn) {
    test::DriverProcess game(Args());
    for (json bad :
         {json("not an object"), json{{"cmd", "fly"}}, json{{"cmd", "find"}},
          json{{"cmd", "until"}, {"signal", "Nope.never"}}, json{{"cmd", "clock"}, {"set", "yesterday"}},
          json{{"cmd", "tap"}, {"path", "Main/Missing"}}}) {
        json answer = game.Send(bad);
        EXPECT_FALSE(answer["ok"]) << bad.dump();
        EXPECT_TRUE(answer["error"].is_string()) << bad.dump();
    }
    json clock = game.Send({{"cmd", "clock"}, {"set", "2026-12-22T10:00:00Z"}});
    EXPECT_EQ(clock["now"], "2026-12-22T10:00:00.000Z");
    clock = game.Send({{"cmd", "clock"}, {"advance_s", 90.5}});
    EXPECT_EQ(clock["now"], "2026-12-22T10:01:30.500Z");
    EXPECT_TRUE(game.Send({{"cmd", "frames"}, {"n", 2}})["ok"]);
}

// The program is killed at random moments while it saves again and again; every time, what is on disk
// must be a whole, readable document.
TEST_F(GameFlowE2eTest, KilledWhileSavingLeavesAReadableDocument) {
    std::mt19937 rng(7);
    int kills = 0;
    int timesPlayed = 0;
    for (int round = 0; round < 12; ++round) {
        {
            test::DriverProcess game(Args());
            // The built-in player plays level after level (the tutorial's, then the game's). Each round
            // waits for one level to end, then asks for frames without waiting for answers, so the kill
            // lands mid-work.
            // Ten hours between rounds: the energy has refilled, so every round has plays to pay.
            game.Send({{"cmd", "clock"}, {"advance_s", 10 * 3600 * (round + 1)}});
            game.Send({{"cmd", "autoplay"}, {"on", true}, {"go_on", true}});
            ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}})["ok"])
                << "round " << round;
            for (int i = 0; i < 400; ++i) game.Post({{"cmd", "seconds"}, {"s", 30}});
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<>(5, 120)(rng)));
            game.Kill();
            ++kills;
        }
        SqliteKeyValueStore store(dir / "loopwarden.db");
        auto text = store.GetString("Data");
        ASSERT_TRUE(text) << "round " << round;
        SaveLoadData doc;
        auto result = SaveDocumentJson::Read(*text, doc);
        ASSERT_TRUE(result.readable) << "round " << round << ": " << result.error;
        EXPECT_TRUE(result.problems.empty()) << "round " << round;
        EXPECT_TRUE(store.movedAsideTo().empty()) << "round " << round << ": the database was damaged";
        EXPECT_GE(doc.Game.TimesPlayed.Value(), timesPlayed) << "a kill lost plays saved before it";
        timesPlayed = doc.Game.TimesPlayed.Value();
    }
    EXPECT_EQ(kills, 12);
    EXPECT_GE(timesPlayed, 12) << "every round played a level, and its start was saved";
}

// The built-in player, switched on through the driver, plays a location's level from the menu's play
// button to its end: it begins the level with a tap and the walk and the fights do the rest.
TEST_F(GameFlowE2eTest, AutoplayPlaysAGameLevelToItsEnd) {
    std::vector<std::string> args = Args();
    args.push_back("--save");
    args.push_back(lw::test::AssetsDir() + "/sim/StarterSave.save");
    test::DriverProcess game(args);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 1}});  // the loading cover fades before the menu takes presses
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelStart"}, {"max_frames", 300}})["ok"]);
    json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"], json::array({"Main", "VerdantVale"}));
    EXPECT_EQ(state["levelState"], 1);
    json end = game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 600}});
    ASSERT_TRUE(end["ok"]) << end.dump();
    state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["levelState"], 2);
    EXPECT_GE(state["loopCount"].get<int>(), 1) << "the hero walked at least one loop";
    // Exactly one of the end screens shows, the one of the outcome (assets/ui/LevelScreens.json).
    json win = game.Send({{"cmd", "find"}, {"path", "VerdantVale/Canvas/Screens/Win/Panel/Title"}});
    json lose = game.Send({{"cmd", "find"}, {"path", "VerdantVale/Canvas/Screens/Lose/Panel/Title"}});
    ASSERT_TRUE(win["ok"] && lose["ok"]) << win.dump() << lose.dump();
    EXPECT_NE(win["active"], lose["active"]) << win.dump() << lose.dump();
    EXPECT_EQ(win["active"] ? win["text"] : lose["text"], win["active"] ? "Victory" : "Defeated");
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

// The menu answers as soon as it shows: the loading cover still fading over it takes no presses.
TEST_F(GameFlowE2eTest, APressOnTheMenuAsItAppearsReachesItsButton) {
    std::vector<std::string> args = Args();
    args.push_back("--save");
    args.push_back(lw::test::AssetsDir() + "/sim/StarterSave.save");
    test::DriverProcess game(args);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
    json loaded = game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 120}});
    EXPECT_TRUE(loaded["ok"]) << "the press went to the play button: " << loaded.dump();
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

// A level the player controls: the speed toggle runs game time twice as fast (and F switches it back);
// a level played to its end records the loop reached as the location's top score; its end screen plays
// the same level again, and after a win the next one.
TEST_F(GameFlowE2eTest, TheSpeedToggleAndTheEndScreensControlALevel) {
    std::vector<std::string> args = Args();
    args.push_back("--save");
    args.push_back(lw::test::AssetsDir() + "/sim/ChampionSave.save");  // it wins: both end buttons show
    test::DriverProcess game(args);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelStart"}, {"max_frames", 600}})["ok"]);
    const std::string level = "VerdantVale";
    auto gameTimeOver = [&](int frames) {
        const double before = game.Send({{"cmd", "frames"}, {"n", 0}})["time"];
        const double after = game.Send({{"cmd", "frames"}, {"n", frames}})["time"];
        return after - before;
    };
    EXPECT_NEAR(gameTimeOver(120), 2.0, 1e-6) << "normal speed";
    json tap = game.Send({{"cmd", "tap"}, {"path", level + "/Hud/SpeedButton"}});
    ASSERT_TRUE(tap["ok"]) << tap.dump();
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", level + "/Hud/SpeedButton/Text"}})["text"], "x2");
    EXPECT_NEAR(gameTimeOver(120), 4.0, 1e-6) << "twice as fast";
    ASSERT_TRUE(game.Send({{"cmd", "key"}, {"key", "F"}})["ok"]);
    EXPECT_NEAR(gameTimeOver(120), 2.0, 1e-6) << "F switches it back";
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", level + "/Hud/SpeedButton/Text"}})["text"], "x1");
    ASSERT_TRUE(game.Send({{"cmd", "key"}, {"key", "F"}})["ok"]);
    EXPECT_NEAR(gameTimeOver(60), 2.0, 1e-6) << "and on again";

    // To the end; the level ends at normal speed.
    json end = game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 900}});
    ASSERT_TRUE(end["ok"]) << end.dump();
    EXPECT_NEAR(gameTimeOver(60), 1.0, 1e-6) << "normal speed at the end";
    json state = game.Send({{"cmd", "state"}});
    const int reached = state["loopCount"].get<int>() + 1;
    const json save = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
    ASSERT_GE(save["Locations"]["locations"].size(), 2u);
    EXPECT_EQ(save["Locations"]["locations"][0]["TopScore"]["Value"], reached)
        << "the top score is the loop reached";
    EXPECT_EQ(save["Game"]["Level"]["Value"], 0);
    const std::string win = level + "/Canvas/Screens/Win/Panel/";
    json summary = game.Send({{"cmd", "find"}, {"path", win + "LoopReached"}});
    EXPECT_EQ(summary["text"], "Loop " + std::to_string(reached) + " of 10 reached");

    // Play it again: the ways out show once the screen has come in and the chest is open.
    game.Send({{"cmd", "autoplay"}, {"on", false}});
    const std::string chest = level + "/Canvas/Screens/Chest/View/ChestPart/OpenChest";
    auto openTheChest = [&] {
        game.Send({{"cmd", "seconds"}, {"s", 3}});
        ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", chest}})["ok"]);
        game.Send({{"cmd", "seconds"}, {"s", 3}});
    };
    openTheChest();
    const int energy = game.Send({{"cmd", "state"}})["energy"];
    ASSERT_TRUE(game.Send({{"cmd", "find"}, {"path", win + "PlayAgainButton"}})["interactable"]);
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", win + "PlayAgainButton"}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 120}})["ok"]);
    state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"], json::array({"Main", level}));
    EXPECT_EQ(state["levelState"], 0) << "the same level, waiting for its first tap";
    EXPECT_LT(state["energy"].get<int>(), energy) << "a play is paid for";

    // Won again, then on to the next level.
    ASSERT_TRUE(game.Send({{"cmd", "key"}, {"key", "Space"}})["ok"]) << "Space begins it";
    EXPECT_EQ(game.Send({{"cmd", "state"}})["levelState"], 1);
    ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
    ASSERT_TRUE(
        game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 900}})["ok"]);
    game.Send({{"cmd", "autoplay"}, {"on", false}});
    openTheChest();
    ASSERT_TRUE(game.Send({{"cmd", "find"}, {"path", win + "NextLevelButton"}})["active"])
        << "won: next level";
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", win + "NextLevelButton"}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 120}})["ok"]);
    state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"], json::array({"Main", "AshenReach"})) << "the second location";
    const json after = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
    EXPECT_EQ(after["Game"]["Level"]["Value"], 1);
    EXPECT_EQ(after["Game"]["LevelDisplay"]["Value"], save["Game"]["LevelDisplay"]["Value"].get<int>() + 1);
    EXPECT_TRUE(after["Locations"]["locations"][1]["isOpen"]["Value"]) << "the last loop reached opened it";

    // Esc before the level begins goes back to the menu.
    ASSERT_TRUE(game.Send({{"cmd", "key"}, {"key", "Escape"}})["ok"]);
    game.Send({{"cmd", "frames"}, {"n", 10}});
    EXPECT_EQ(game.Send({{"cmd", "state"}})["scenes"], json::array({"Main", "Menu"}));
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

// A level lost in the middle loops: its end screen says how far the run went, the location's top score
// is that loop, there is no next level, and play again runs the same level; a second run never lowers
// the top score, and a better one raises it.
TEST_F(GameFlowE2eTest, ALostLevelKeepsTheBestLoopAsTheTopScoreAndPlaysAgain) {
    std::vector<std::string> args = Args();
    args.push_back("--save");
    args.push_back(lw::test::AssetsDir() + "/sim/StarterSave.save");  // a new player: it falls midway
    test::DriverProcess game(args);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    const std::string lose = "VerdantVale/Canvas/Screens/Lose/Panel/";
    const std::string win = "VerdantVale/Canvas/Screens/Win/Panel/";
    auto topScore = [&] {
        const json save = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
        return save["Locations"]["locations"][0]["TopScore"]["Value"].get<int>();
    };
    // Plays the level to its end; the loop it reached, 0 for a win.
    auto playToTheEnd = [&]() -> int {
        game.Send({{"cmd", "autoplay"}, {"on", true}});
        json end = game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 900}});
        EXPECT_TRUE(end["ok"]) << end.dump();
        game.Send({{"cmd", "autoplay"}, {"on", false}});
        if (game.Send({{"cmd", "find"}, {"path", win + "Title"}})["active"] == true) return 0;
        return game.Send({{"cmd", "state"}})["loopCount"].get<int>() + 1;
    };

    const int first = playToTheEnd();
    ASSERT_GT(first, 0) << "the starter loses";
    ASSERT_LT(first, 10);
    EXPECT_EQ(topScore(), first) << "the top score is the loop reached";
    game.Send({{"cmd", "seconds"}, {"s", 3}});
    ASSERT_TRUE(game.Send(
        {{"cmd", "tap"}, {"path", "VerdantVale/Canvas/Screens/Chest/View/ChestPart/OpenChest"}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 3}});
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", lose + "LoopReached"}})["text"],
              "Loop " + std::to_string(first) + " of 10 reached");
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", lose + "TopScore"}})["text"],
              "New top score: loop " + std::to_string(first) + "!");
    EXPECT_FALSE(game.Send({{"cmd", "find"}, {"path", lose + "NextLevelButton"}}).value("active", false))
        << "no next level after a loss";
    ASSERT_TRUE(game.Send({{"cmd", "find"}, {"path", lose + "PlayAgainButton"}})["interactable"]);
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", lose + "PlayAgainButton"}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 120}})["ok"]);
    json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"], json::array({"Main", "VerdantVale"}));
    EXPECT_EQ(state["levelState"], 0) << "the same level, waiting for its first tap";
    EXPECT_EQ(state["loopCount"], 0);
    ASSERT_TRUE(game.Send({{"cmd", "key"}, {"key", "Space"}})["ok"]);

    const int second = playToTheEnd();
    const int best = second == 0 ? 10 : std::max(first, second);
    EXPECT_EQ(topScore(), best) << "runs of loop " << first << " and " << second;
    if (second > 0 && second <= first) {
        game.Send({{"cmd", "seconds"}, {"s", 8}});  // the screen comes in
        EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", lose + "TopScore"}})["text"],
                  "Top score: loop " + std::to_string(first));
    }
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace lw
