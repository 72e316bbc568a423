#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "services/TempDir.h"
#include "sim/Simulator.h"

namespace lw {
namespace {

bool SameRun(const SimLevelResult& a, const SimLevelResult& b) {
    return a.seed == b.seed && a.scene == b.scene && a.finished == b.finished && a.won == b.won &&
           a.loops == b.loops && a.fights == b.fights && a.fightsWon == b.fightsWon && a.frames == b.frames &&
           a.fightTiles == b.fightTiles;
}

// Whole levels from the veteran's save (strong enough that a batch has wins and losses), played by the
// built-in player from the menu's play to the level's end, as `loopwarden sim` does.
class LevelRunTest : public ::testing::Test {
protected:
    static SimOptions Options() {
        SimOptions options;
        options.levels = 8;
        options.seed = 7;
        options.saveFile = GameApp::DefaultAssetsDir() + "/sim/VeteranSave.save";
        return options;
    }
    static void SetUpTestSuite() {
        SimOptions options = Options();
        std::string error;
        ASSERT_TRUE(Simulator::Run(options, report(), error)) << error;
    }
    static SimReport& report() {
        static SimReport r;
        return r;
    }
};

TEST_F(LevelRunTest, EveryLevelEndsAsLostOnItsFirstLostFightOrAsWonOnTheBoss) {
    ASSERT_EQ(report().runs.size(), 8u);
    int won = 0, lost = 0;
    for (const SimLevelResult& r : report().runs) {
        SCOPED_TRACE(r.seed);
        EXPECT_EQ(r.scene, "VerdantVale") << "the save's location";
        ASSERT_TRUE(r.finished) << "the level came to its end unattended";
        ASSERT_GT(r.fights, 0);
        EXPECT_EQ(static_cast<size_t>(r.fights), r.fightTiles.size()) << "every fight that began ended";
        EXPECT_GE(r.loops, 1);
        if (r.won) {
            ++won;
            EXPECT_EQ(r.fightsWon, r.fights) << "a won level lost no fight";
            // The boss building lands on the fireplace two loops before the last (assets/level: 10
            // loops), and its boss waits on a road tile next to it.
            EXPECT_GE(r.loops, 9) << "the boss comes no earlier than loop 9";
        } else {
            ++lost;
            EXPECT_EQ(r.fightsWon, r.fights - 1) << "the level ends at the first lost fight";
        }
    }
    // The veteran wins about one level in eight; the seed 7 batch has both ends.
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}

TEST_F(LevelRunTest, TheSameSeedPlaysTheSameLevelsAndAnotherIndexAnotherOne) {
    SimOptions options = Options();
    for (int index : {0, 3}) {
        SimLevelResult again;
        std::string error;
        ASSERT_TRUE(Simulator::RunLevel(options, index, again, error)) << error;
        EXPECT_TRUE(SameRun(again, report().runs[static_cast<size_t>(index)])) << index;
    }
    bool anyDiffers = false;
    for (size_t i = 1; i < report().runs.size(); ++i)
        anyDiffers |= report().runs[i].frames != report().runs[0].frames;
    EXPECT_TRUE(anyDiffers) << "level seeds differ, and so do the fights' dice";
}

TEST(SimulatorReport, CountsWinsAndLoopsAndNamesEveryField) {
    SimReport report;
    SimLevelResult a, b, c;
    a.won = true, a.loops = 9, a.gameSeconds = 200;
    b.won = false, b.loops = 4, b.gameSeconds = 80;
    c.won = true, c.loops = 9, c.gameSeconds = 190;
    report.runs = {a, b, c};
    report.wallSeconds = 0.5;
    nlohmann::json j = report.ToJson();
    EXPECT_EQ(j["levels"], 3);
    EXPECT_EQ(j["wins"], 2);
    EXPECT_NEAR(j["win_rate"].get<double>(), 2.0 / 3, 1e-9);
    EXPECT_EQ(j["loops"], nlohmann::json::array({9, 4, 9}));
    EXPECT_NEAR(j["game_seconds"].get<double>(), 470, 1e-9);
    EXPECT_EQ(j["wall_seconds"], 0.5);
}

TEST(SimulatorSeeds, DifferByIndexAndBySeed) {
    EXPECT_NE(Simulator::LevelSeed(1, 0), Simulator::LevelSeed(1, 1));
    EXPECT_NE(Simulator::LevelSeed(1, 0), Simulator::LevelSeed(2, 0));
    EXPECT_EQ(Simulator::LevelSeed(5, 3), Simulator::LevelSeed(5, 3));
}

// A save with nothing equipped: the hero fights bare-handed and the boss is out of reach.
TEST(LevelRunFromSave, ABareHandedHeroLosesAFightAndTheLevel) {
    test::TempDir tmp;
    const std::string file = (tmp / "bare.save").string();
    {
        std::ofstream out(file);
        out << R"({"FTUE":{"CoreIndexFTUE":{"Value":3},"CoreFTUE":{"Value":false}},)"
            << R"("Equiped":{"targetAttack":null,"areaAttack":null,"defence":null,"equiped":[]}})";
    }
    SimOptions options;
    options.saveFile = file;
    SimLevelResult r;
    std::string error;
    ASSERT_TRUE(Simulator::RunLevel(options, 0, r, error)) << error;
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.fightsWon, r.fights - 1);
}

}  // namespace
}  // namespace lw
