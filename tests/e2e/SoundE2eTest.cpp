// What a level sounds like, through the driver's "sounds" command: every cue the game asked for, with its
// frame, in the order it was asked for.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "e2e/DriverProcess.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SoundE2eTest : public ::testing::Test {
protected:
    SoundE2eTest() {
        dir = fs::temp_directory_path() / ("lw-sound-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SoundE2eTest() override { fs::remove_all(dir); }

    // The champion's save (it wins on the boss), with the settings' sound switch as given.
    std::string Save(bool soundOn) {
        std::ifstream in(test::AssetsDir() + "/sim/ChampionSave.save");
        json doc = json::parse(in);
        EXPECT_EQ(doc["Settings"]["SoundEnabled"]["Value"], true);
        doc["Settings"]["SoundEnabled"]["Value"] = soundOn;
        fs::path file = dir / "start.save";
        std::ofstream(file) << doc.dump();
        return file.string();
    }

    // Plays the location's level from the menu to its end with the built-in player; the sounds since start.
    json PlayALevel(test::DriverProcess& game) {
        EXPECT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
        game.Send({{"cmd", "seconds"}, {"s", 1}});  // the loading cover fades before the menu takes presses
        EXPECT_TRUE(
            game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
        EXPECT_TRUE(
            game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 300}})["ok"]);
        EXPECT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
        json end = game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 900}});
        EXPECT_TRUE(end["ok"]) << end.dump();
        game.Send({{"cmd", "seconds"}, {"s", 1}});
        json answer = game.Send({{"cmd", "sounds"}});
        EXPECT_TRUE(answer["ok"]);
        return answer["sounds"];
    }

    fs::path dir;
};

// The index of the first sound called `name` (and of `kind`, when given) at or after `from`; -1 if none.
int Find(const json& sounds, const std::string& name, int from, const char* kind = nullptr) {
    for (int i = std::max(0, from); i < static_cast<int>(sounds.size()); ++i)
        if (sounds[i]["name"] == name && (!kind || sounds[i]["kind"] == kind)) return i;
    return -1;
}

TEST_F(SoundE2eTest, ALevelsSoundsFollowItsMainEventsInOrder) {
    test::DriverProcess game({"--data-dir", dir.string(), "--seed", "1", "--save", Save(true)});
    json sounds = PlayALevel(game);
    ASSERT_GT(sounds.size(), 20u) << sounds.dump();
    // The menu's calm loop, the play button's tap, the location's loop, the first tap, a completed loop
    // and its choices, the boss and its music, then the end: each after the one before.
    const struct {
        const char* name;
        const char* kind;
    } story[] = {{"HearthMenu", "Music"},   {"Tap", "Interface"},      {"MeadowWalk", "Music"},
                 {"LevelStart", "World"},   {"Loop", "World"},         {"ChoiceOpen", "Interface"},
                 {"BossArrival", "Jingle"}, {"MeadowShadow", "Music"}, {"LevelWon", "Jingle"}};
    int at = 0;
    for (const auto& step : story) {
        const int found = Find(sounds, step.name, at, step.kind);
        ASSERT_GE(found, 0) << step.name << " after sound " << at << " in " << sounds.dump();
        at = found;
    }
    // The fights between the first tap and the end: hits of some element, and enemies falling.
    const int start = Find(sounds, "LevelStart", 0), won = Find(sounds, "LevelWon", 0);
    int hits = 0, deaths = 0, spawns = 0;
    for (int i = start; i < won; ++i) {
        const std::string name = sounds[i]["name"];
        hits += name.starts_with("Hit") ? 1 : 0;
        deaths += name == "EnemyDeath" ? 1 : 0;
        spawns += name == "Spawn" ? 1 : 0;
        EXPECT_TRUE(sounds[i]["heard"]) << sounds[i].dump();
    }
    EXPECT_GT(hits, 10);
    EXPECT_GT(deaths, 3);
    EXPECT_GT(spawns, 3);
    EXPECT_GE(Find(sounds, "BossDeath", start), 0);
    // Frames never go backwards, and the music fades out as the end's jingle plays.
    for (size_t i = 1; i < sounds.size(); ++i) EXPECT_GE(sounds[i]["frame"], sounds[i - 1]["frame"]);
    EXPECT_EQ(Find(sounds, "", start, "Music"), won - 1);
    // A second call lists only what played since the first.
    EXPECT_TRUE(game.Send({{"cmd", "sounds"}})["sounds"].empty());
    // The end screen's chest: the tap on it, and its opening.
    game.Send({{"cmd", "autoplay"}, {"on", false}});
    ASSERT_TRUE(game.Send(
        {{"cmd", "tap"}, {"path", "VerdantVale/Canvas/Screens/Chest/View/ChestPart/OpenChest"}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 1}});
    json chest = game.Send({{"cmd", "sounds"}})["sounds"];
    const int tap = Find(chest, "Tap", 0);
    EXPECT_GE(tap, 0) << chest.dump();
    EXPECT_GT(Find(chest, "ChestOpen", tap), tap) << chest.dump();
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

TEST_F(SoundE2eTest, WithTheSoundSwitchOffEverythingIsListedAndNothingIsHeard) {
    test::DriverProcess game({"--data-dir", dir.string(), "--seed", "1", "--save", Save(false)});
    json sounds = PlayALevel(game);
    ASSERT_GT(sounds.size(), 20u);
    ASSERT_GE(Find(sounds, "LevelStart", 0), 0);
    for (const json& s : sounds) EXPECT_FALSE(s["heard"]) << s.dump();
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

// The menu: its tabs slide with a sound, and the settings' sound switch mutes the game from the next sound
// on, and unmutes it with its own click.
TEST_F(SoundE2eTest, TheMenusTabsSoundAndTheSettingsSwitchMutesAndUnmutes) {
    test::DriverProcess game({"--data-dir", dir.string(), "--seed", "1", "--save", Save(true)});
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 300}})["ok"]);
    game.Send({{"cmd", "seconds"}, {"s", 1}});
    const std::string menu = "Menu/Canvas/MainMenu/";
    const auto heardAfter = [&](const std::string& path) {
        EXPECT_TRUE(game.Send({{"cmd", "tap"}, {"path", menu + path}})["ok"]) << path;
        game.Send({{"cmd", "seconds"}, {"s", 0.5}});
        std::vector<std::pair<std::string, bool>> out;
        const json answer = game.Send({{"cmd", "sounds"}});
        for (const json& s : answer["sounds"])
            if (s["kind"] != "Music") out.emplace_back(s["name"], s["heard"]);
        return out;
    };
    using Heard = std::vector<std::pair<std::string, bool>>;
    game.Send({{"cmd", "sounds"}});
    EXPECT_EQ(heardAfter("TabBar/Shop"), (Heard{{"Tap", true}, {"TabSlide", true}}));
    EXPECT_EQ(heardAfter("TopBar/Settings/Button"), (Heard{{"Tap", true}}));
    EXPECT_EQ(heardAfter("TopBar/Settings/Row/Sound"), (Heard{{"Tap", true}, {"Toggle", false}}));
    EXPECT_EQ(heardAfter("TabBar/Map"), (Heard{{"Tap", false}, {"TabSlide", false}}));
    EXPECT_EQ(heardAfter("TopBar/Settings/Row/Sound"), (Heard{{"Tap", false}, {"Toggle", true}}));
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

// Broken sound data stops the game before it starts, with the same one message per file as any other
// designer data: a cue naming an effect that is not there, a layer out of range, a music step that does not
// read.
TEST_F(SoundE2eTest, BrokenSoundDataStopsStartUpNamingTheFileAndTheField) {
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"SoundCues.json", "\"hitFire\": \"HitFire\"", "\"hitFire\": \"HitFlame\"",
         "assets/audio/SoundCues.json: field \"hitFire\": no SoundEffect asset named \"HitFlame\""},
        {"CombatSounds.json", "\"frequency\": 1400, \"attack\": 0.001",
         "\"frequency\": 99999, \"attack\": 0.001",
         "assets/audio/CombatSounds.json: field \"assets[2].layers[0].frequency\": expected a number in [20, "
         "16000]"},
        {"MusicMenu.json", "\"7 . . . 9", "\"7 . . . nine",
         "assets/audio/MusicMenu.json: field \"patterns[4].steps\": step 5 \"nine\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path assets = dir / "assets";
        fs::remove_all(assets);
        fs::copy(test::AssetsDir(), assets, fs::copy_options::recursive);
        const fs::path file = assets / "audio" / c.file;
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(file) << text;
        const std::string command = test::LoopwardenExe() + " --headless --frames 1 --data-dir " +
                                    (dir / "data").string() + " --assets " + assets.string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), 1) << output;
        EXPECT_NE(output.find("the designer data is broken, the game will not start"), std::string::npos)
            << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace lw
