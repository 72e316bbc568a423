#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/DriverProcess.h"
#include "services/DevServer.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A new player through the first-time course in one experiment variant: the game runs under the driver
// against the development server serving the variant's flags (or offline), and the test does what the
// hints say, tapping where they point: the tap hint, the narrator's Next button, the finger's tip, the hole
// in the veil, the first building card, the end screen's continue button and the menu's play button. After
// every tutorial level the stored progress must be what leaving that level makes it.
struct Variant {
    const char* name;
    bool offline;
    int placement;
    bool second;
    std::vector<std::string> course;  // the tutorial levels a new player plays, in order
};

class TutorialCourseE2eTest : public ::testing::TestWithParam<Variant> {
protected:
    TutorialCourseE2eTest() {
        dir = fs::temp_directory_path() /
              ("lw-course-" + std::to_string(::getpid()) + "-" + std::string(GetParam().name));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TutorialCourseE2eTest() override { fs::remove_all(dir); }

    std::vector<std::string> Args() {
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--seed", "5"};
        const Variant& v = GetParam();
        if (v.offline) return args;
        std::ofstream(dir / "services.json") << json{{"flags",
                                                      {{"placement_type_ftue_value", v.placement},
                                                       {"tutorial_type_2_ftue_enabled", v.second}}}}
                                                    .dump();
        DevServer::Options options;
        options.servicesFile = dir / "services.json";
        server = std::make_unique<DevServer>(options);
        std::string error;
        EXPECT_TRUE(server->Start(&error)) << error;
        args.push_back("--services");
        args.push_back(server->url());
        return args;
    }

    fs::path dir;
    std::unique_ptr<DevServer> server;
};

json Ftue(test::DriverProcess& game) {
    json doc = json::parse(game.Send({{"cmd", "save"}})["json"].get<std::string>());
    json out;
    for (auto& [key, value] : doc["FTUE"].items()) out[key] = value["Value"];
    return out;
}

bool Shown(test::DriverProcess& game, const std::string& path) {
    json f = game.Send({{"cmd", "find"}, {"path", path}});
    return f.value("found", false) && f.value("active", false);
}

void TapAt(test::DriverProcess& game, const json& point) {
    game.Send({{"cmd", "pointer"}, {"action", "down"}, {"x", point[0]}, {"y", point[1]}});
    game.Send({{"cmd", "pointer"}, {"action", "up"}, {"x", point[0]}, {"y", point[1]}});
}

// Plays the tutorial level `scene` as its hints direct, to its end screen and back to the menu. Counts
// what the player was shown.
struct Played {
    int lines = 0, fingerTaps = 0, holeTaps = 0, cards = 0;
    bool won = false;
};

Played PlayTutorialLevel(test::DriverProcess& game, const std::string& scene, bool first) {
    Played p;
    const std::string next = scene + "/Pointers/Narrator/Panel/NextButton";
    // The welcome hint asks for the first tap of the course.
    EXPECT_EQ(Shown(game, scene + "/Pointers/Welcome"), first) << scene;
    game.Send({{"cmd", "seconds"}, {"s", 0.5}});
    game.Send({{"cmd", "tap"}, {"path", scene + "/Canvas/TouchArea"}});
    for (int step = 0; step < 2000; ++step) {
        json state = game.Send({{"cmd", "state"}});
        if (state["levelState"] == 2) {
            // The chest first: tapped, it opens and pays; then the continue button takes presses.
            const std::string chest = scene + "/Canvas/Screens/Chest/View/ChestPart/OpenChest";
            json closed = game.Send({{"cmd", "find"}, {"path", chest}});
            if (closed.value("active", false) && closed.value("interactable", false)) {
                game.Send({{"cmd", "tap"}, {"path", chest}});
                continue;
            }
            const std::string win = scene + "/Canvas/Screens/Win/Panel/ContinueButton";
            json button = game.Send({{"cmd", "find"}, {"path", win}});
            if (button.value("active", false) && button.value("interactable", false)) {
                p.won = true;
                game.Send({{"cmd", "tap"}, {"path", win}});
                EXPECT_TRUE(
                    game.Send({{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 600}})["ok"]);
                return p;
            }
        } else if (Shown(game, next)) {
            // The first press shows a line that is still typing whole; the second closes it.
            game.Send({{"cmd", "tap"}, {"path", next}});
            game.Send({{"cmd", "tap"}, {"path", next}});
            ++p.lines;
            continue;
        } else if (Shown(game, scene + "/Pointers/Finger")) {
            TapAt(game, game.Send({{"cmd", "find"}, {"path", scene + "/Pointers/Finger"}})["pivot"]);
            ++p.fingerTaps;
            continue;
        } else if (Shown(game, scene + "/Canvas/Screens/BuildOffer")) {
            json card =
                game.Send({{"cmd", "find"}, {"path", scene + "/Canvas/Screens/BuildOffer/Cards/Card0"}});
            if (card.value("interactable", false)) {
                game.Send({{"cmd", "tap"}, {"path", scene + "/Canvas/Screens/BuildOffer/Cards/Card0"}});
                ++p.cards;
                continue;
            }
        } else if (Shown(game, scene + "/TutorialVeil/Mask")) {
            // The hole is where the veil's pivot is; the lit place under it takes the tap.
            TapAt(game, game.Send({{"cmd", "find"}, {"path", scene + "/TutorialVeil/Mask"}})["pivot"]);
            ++p.holeTaps;
            continue;
        }
        game.Send({{"cmd", "seconds"}, {"s", 0.25}});
    }
    ADD_FAILURE() << scene << " did not end";
    return p;
}

TEST_P(TutorialCourseE2eTest, ANewPlayerFollowsTheHintsThroughTheCourseIntoARegularLevel) {
    const Variant& v = GetParam();
    test::DriverProcess game(Args());
    // The flags come over the loopback in real time while frames run as fast as they can.
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 600000}})["ok"]);
    json fresh = Ftue(game);
    EXPECT_EQ(fresh, (json{{"CoreIndexFTUE", 0},
                           {"CoreFTUE", true},
                           {"EquipFTUE", true},
                           {"ElementFTUE", true},
                           {"FuseFTUE", true}}));
    for (size_t i = 0; i < v.course.size(); ++i) {
        const std::string& scene = v.course[i];
        json state = game.Send({{"cmd", "state"}});
        ASSERT_EQ(state["scenes"], json::array({"Main", scene})) << "tutorial level " << i;
        Played played = PlayTutorialLevel(game, scene, i == 0);
        EXPECT_TRUE(played.won) << scene;
        EXPECT_GE(played.lines, 2) << scene << ": the narrator speaks";
        const bool gear =
            scene.find("Gear") != std::string::npos || scene.find("Builders") != std::string::npos;
        if (gear) {
            EXPECT_EQ(played.cards, 1) << scene << ": one building offer";
            EXPECT_GE(played.fingerTaps, 3) << scene << ": the finger walks through three items";
        }
        const bool last = i + 1 == v.course.size();
        // Leaving a tutorial level moves the step on; leaving the last one ends the core tutorial; the menu
        // tutorials stay pending.
        json ftue = Ftue(game);
        EXPECT_EQ(ftue["CoreIndexFTUE"], static_cast<int>(i) + 1) << scene;
        EXPECT_EQ(ftue["CoreFTUE"], !(last && !v.second)) << scene;
        EXPECT_EQ(ftue["EquipFTUE"], true);
        EXPECT_EQ(ftue["ElementFTUE"], true);
        EXPECT_EQ(ftue["FuseFTUE"], true);
        game.Send({{"cmd", "seconds"}, {"s", 1}});  // the loading cover fades before the menu takes presses
        ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
        ASSERT_TRUE(
            game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 600}})["ok"]);
    }
    // Past the course, Play opens the location's level (with the second variant, while the element
    // tutorial is pending, the game's level comes before the second tutorial level).
    json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["scenes"], json::array({"Main", "VerdantVale"}));
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "VerdantVale/Canvas/TouchArea"}})["ok"]);
    EXPECT_EQ(game.Send({{"cmd", "state"}})["levelState"], 1);
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

const std::vector<std::string> kPlain{"TutorialRoad", "TutorialGear", "TutorialElements"};
const std::vector<std::string> kFinger{"TutorialRoadFinger", "TutorialGearFinger", "TutorialElementsFinger"};
const std::vector<std::string> kAuto{"TutorialRoadAuto", "TutorialGearAuto", "TutorialElementsAuto"};

INSTANTIATE_TEST_SUITE_P(Variants, TutorialCourseE2eTest,
                         ::testing::Values(Variant{"Offline", true, 0, false, kPlain},
                                           Variant{"Plain", false, 0, false, kPlain},
                                           Variant{"Finger", false, 1, false, kFinger},
                                           Variant{"Auto", false, 2, false, kAuto},
                                           Variant{"SecondPlain", false, 0, true, {"SecondRoad"}},
                                           Variant{"SecondFinger", false, 1, true, {"SecondRoadFinger"}},
                                           Variant{"SecondAuto", false, 2, true, {"SecondRoadAuto"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lw
