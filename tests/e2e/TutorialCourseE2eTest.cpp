#include <gtest/gtest.h>

#include <algorithm>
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
// in the veil, the first building card, the end screen's continue button, and in the menu the finger of
// each menu tutorial until it is done; then the menu's play button. Regular levels are played by the
// built-in player. After every level and every tap of a menu tutorial the stored progress must be what
// the course has done so far.
enum class Walk { None, Equip, Element, Fuse };

// One level of the course and the menu tutorial that shows in the menu after it. A regular level may be
// played up to `runs` times until that tutorial shows (the second variant opens them by player level).
struct Stage {
    std::string level;
    Walk walk = Walk::None;
    int runs = 1;
};

struct Variant {
    const char* name;
    bool offline;
    int placement;
    bool second;
    std::vector<Stage> stages;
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

// Plays a regular level with the built-in player, opens its chest and goes back to the menu.
bool PlayRegularLevel(test::DriverProcess& game, const std::string& scene) {
    game.Send({{"cmd", "autoplay"}, {"on", true}});
    for (int i = 0; i < 2000 && game.Send({{"cmd", "state"}})["levelState"] != 2; ++i)
        game.Send({{"cmd", "seconds"}, {"s", 2}});
    game.Send({{"cmd", "autoplay"}, {"on", false}});
    for (int step = 0; step < 400; ++step) {
        const std::string chest = scene + "/Canvas/Screens/Chest/View/ChestPart/OpenChest";
        json closed = game.Send({{"cmd", "find"}, {"path", chest}});
        if (closed.value("active", false) && closed.value("interactable", false)) {
            game.Send({{"cmd", "tap"}, {"path", chest}});
            continue;
        }
        for (const char* end : {"Win", "Lose"}) {
            const std::string button = scene + "/Canvas/Screens/" + end + "/Panel/ContinueButton";
            json b = game.Send({{"cmd", "find"}, {"path", button}});
            if (b.value("active", false) && b.value("interactable", false)) {
                game.Send({{"cmd", "tap"}, {"path", button}});
                return game.Send(
                    {{"cmd", "until"}, {"signal", "GameC.onMenuLoad"}, {"max_frames", 600}})["ok"];
            }
        }
        game.Send({{"cmd", "seconds"}, {"s", 0.25}});
    }
    return false;
}

constexpr const char* kFinger = "Menu/Pointers/Finger";
constexpr const char* kHole = "Menu/TutorialVeil/Mask";
constexpr const char* kBackdrop = "Menu/TutorialVeil/Backdrop";

const char* FlagOf(Walk walk) {
    switch (walk) {
        case Walk::Equip:
            return "EquipFTUE";
        case Walk::Element:
            return "ElementFTUE";
        case Walk::Fuse:
            return "FuseFTUE";
        case Walk::None:
            break;
    }
    return "";
}

// Taps where the menu tutorial's finger points until the tutorial is over; the veil's spotlight must be
// on the same button, a tap outside it must change nothing, and the stored flags must stay as `expected`
// until the last tap. Answers the number of taps.
int WalkTheMenuTutorial(test::DriverProcess& game, json& expected, Walk walk) {
    int taps = 0;
    for (int wait = 0; wait < 400; ++wait) {
        if (Shown(game, kFinger)) {
            // A player taps once the finger is still: it follows a button that slides into place.
            json finger = game.Send({{"cmd", "find"}, {"path", kFinger}});
            game.Send({{"cmd", "frames"}, {"n", 2}});
            if (game.Send({{"cmd", "find"}, {"path", kFinger}})["pivot"] != finger["pivot"]) continue;
            json hole = game.Send({{"cmd", "find"}, {"path", kHole}});
            EXPECT_TRUE(hole.value("active", false)) << "tap " << taps;
            EXPECT_NEAR(hole["pivot"][0].get<double>(), finger["pivot"][0].get<double>(), 2)
                << "tap " << taps;
            EXPECT_NEAR(hole["pivot"][1].get<double>(), finger["pivot"][1].get<double>(), 2)
                << "tap " << taps;
            if (taps == 0) {
                // Under the veil, beside the spotlight: nothing happens, the step stays.
                TapAt(game, json::array({30, 30}));
                game.Send({{"cmd", "frames"}, {"n", 5}});
                EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", kFinger}})["pivot"], finger["pivot"]);
            }
            EXPECT_EQ(Ftue(game), expected) << "before tap " << taps;
            TapAt(game, finger["pivot"]);
            ++taps;
        } else if (!Shown(game, kHole) && !Shown(game, kBackdrop)) {
            break;
        }
        game.Send({{"cmd", "frames"}, {"n", 3}});
    }
    if (taps > 0 && walk != Walk::None) expected[FlagOf(walk)] = false;
    EXPECT_EQ(Ftue(game), expected) << "after the tutorial";
    return taps;
}

TEST_P(TutorialCourseE2eTest, ANewPlayerFollowsTheHintsThroughTheCourseAndTheMenuTutorialsIntoARegularLevel) {
    const Variant& v = GetParam();
    test::DriverProcess game(Args());
    // The flags come over the loopback in real time while frames run as fast as they can.
    ASSERT_TRUE(game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 600000}})["ok"]);
    json expected{{"CoreIndexFTUE", 0},
                  {"CoreFTUE", true},
                  {"EquipFTUE", true},
                  {"ElementFTUE", true},
                  {"FuseFTUE", true}};
    EXPECT_EQ(Ftue(game), expected);
    const int tutorialLevels = static_cast<int>(std::count_if(
        v.stages.begin(), v.stages.end(), [](const Stage& s) { return s.level != "VerdantVale"; }));
    int tutorialsPlayed = 0;
    for (size_t i = 0; i < v.stages.size(); ++i) {
        const Stage& stage = v.stages[i];
        SCOPED_TRACE(stage.level + " (stage " + std::to_string(i) + ")");
        const bool tutorial = stage.level != "VerdantVale";
        int taps = 0;
        for (int run = 0; run < stage.runs; ++run) {
            json state = game.Send({{"cmd", "state"}});
            ASSERT_EQ(state["scenes"], json::array({"Main", stage.level}));
            if (tutorial) {
                Played played = PlayTutorialLevel(game, stage.level, tutorialsPlayed == 0);
                EXPECT_TRUE(played.won);
                EXPECT_GE(played.lines, 2) << "the narrator speaks";
                const bool gear = stage.level.find("Gear") != std::string::npos ||
                                  stage.level.find("Builders") != std::string::npos;
                if (gear) {
                    EXPECT_EQ(played.cards, 1) << "one building offer";
                    EXPECT_GE(played.fingerTaps, 3) << "the finger walks through three items";
                }
                // Leaving a tutorial level moves the step on; leaving the last one ends the core tutorial.
                expected["CoreIndexFTUE"] = ++tutorialsPlayed;
                if (tutorialsPlayed == tutorialLevels) expected["CoreFTUE"] = false;
            } else {
                ASSERT_TRUE(PlayRegularLevel(game, stage.level));
            }
            EXPECT_EQ(Ftue(game), expected) << "back in the menu";
            // The loading cover fades before the menu takes presses.
            game.Send({{"cmd", "seconds"}, {"s", 1}});
            taps = WalkTheMenuTutorial(game, expected, stage.walk);
            if (taps > 0 || stage.walk == Walk::None) break;
            // Not yet: another run of the regular level.
            ASSERT_FALSE(tutorial) << "the menu tutorial after a tutorial level shows at once";
            ASSERT_TRUE(
                game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
            ASSERT_TRUE(
                game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 600}})["ok"]);
        }
        switch (stage.walk) {
            case Walk::None:
                EXPECT_EQ(taps, 0) << "no menu tutorial here";
                break;
            case Walk::Equip:
                EXPECT_EQ(taps, 4) << "powers tab, the card, EQUIP, the map tab";
                break;
            case Walk::Element:
                EXPECT_EQ(taps, 5) << "powers tab, the attack, EQUIP, the map tab, play";
                break;
            case Walk::Fuse:
                EXPECT_GE(taps, 5) << "the craft tab, three cards, FUSE (and the worn one off and on)";
                break;
        }
        if (i + 1 == v.stages.size()) break;
        // The element tutorial ends on play; otherwise play is the player's own tap.
        if (stage.walk != Walk::Element) {
            // The walk may end on another screen (the fuse's ends on the powers, its description panel
            // fading out): the player goes back to the map first.
            game.Send({{"cmd", "seconds"}, {"s", 1}});
            ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/TabBar/Map"}})["ok"]);
            game.Send({{"cmd", "seconds"}, {"s", 1}});
            ASSERT_TRUE(
                game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
        }
        ASSERT_TRUE(
            game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelLoad"}, {"max_frames", 600}})["ok"]);
    }
    EXPECT_EQ(expected, (json{{"CoreIndexFTUE", tutorialLevels},
                              {"CoreFTUE", false},
                              {"EquipFTUE", false},
                              {"ElementFTUE", false},
                              {"FuseFTUE", false}}))
        << "the whole course";
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}

// The first course: a menu tutorial after each of its three levels. The second: the equip tutorial after
// its first level, the element tutorial at player level 2 (regular levels until then), its last level,
// the fuse tutorial at player level 3.
std::vector<Stage> First(const std::string& suffix) {
    return {{"TutorialRoad" + suffix, Walk::Equip},
            {"TutorialGear" + suffix, Walk::Element},
            {"TutorialElements" + suffix, Walk::Fuse},
            {"VerdantVale"}};
}
std::vector<Stage> Second(const std::string& suffix) {
    return {{"SecondRoad" + suffix, Walk::Equip},
            {"VerdantVale", Walk::Element, 4},
            {"SecondBuilders" + suffix},
            {"VerdantVale", Walk::Fuse, 4},
            {"VerdantVale"}};
}

INSTANTIATE_TEST_SUITE_P(Variants, TutorialCourseE2eTest,
                         ::testing::Values(Variant{"Offline", true, 0, false, First("")},
                                           Variant{"Plain", false, 0, false, First("")},
                                           Variant{"Finger", false, 1, false, First("Finger")},
                                           Variant{"Auto", false, 2, false, First("Auto")},
                                           Variant{"SecondPlain", false, 0, true, Second("")},
                                           Variant{"SecondFinger", false, 1, true, Second("Finger")},
                                           Variant{"SecondAuto", false, 2, true, Second("Auto")}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lw
