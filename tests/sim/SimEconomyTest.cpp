#include <gtest/gtest.h>

#include "sim/SimEconomy.h"
#include "sim/SimReport.h"

namespace lw {
namespace {

SimEconomyInputs Inputs() {
    SimEconomyInputs in;
    in.loaded = true;
    in.totalLoopCount = 10;
    in.energy.maxEnergy = 50;
    in.energy.energyPerPlay = 10;
    in.energy.minutesPerEnergy = 12;
    in.chest.coinMinMax = {10, 100};
    in.chest.crystalMinMax = {0, 0};
    in.chest.energyMinMax = {0, 0};
    in.chest.addPowerAfter = {1, 4, 7};
    in.level.xpPerRun = {0.5f, 2.5f};
    in.chestCookTime = 43200;
    in.startEnergy = 150;
    return in;
}

std::vector<SimLevelResult> Runs() {
    std::vector<SimLevelResult> runs(4);
    const int loops[] = {6, 10, 3, 1};  // loops reached; the chest counts the loops completed (one fewer)
    for (int i = 0; i < 4; ++i) {
        runs[i].loops = loops[i];
        runs[i].won = loops[i] == 10;
        runs[i].gameSeconds = 115;
    }
    return runs;
}

TEST(SimEconomy, ChestsExperienceAndTheStarterPlayersMilestones) {
    const SimEconomy e = SimEconomy::Of(Runs(), Inputs());
    EXPECT_DOUBLE_EQ(e.coins, (55 + 91 + 28 + 10) / 4.0);
    EXPECT_DOUBLE_EQ(e.powers, (2 + 3 + 1 + 0) / 4.0);
    EXPECT_NEAR(e.experience, (0.5 + 2 * 4 / 9.0 + 0.5 + 2 * 8 / 9.0 + 0.5 + 2 / 9.0 + 0.5) / 4, 1e-5);
    EXPECT_EQ(e.lastLoopLevels, 1);
    EXPECT_EQ(e.firstLastLoop, 2);
    EXPECT_DOUBLE_EQ(e.levelsToSecondLocation, 4);
    // 150 energy pays 15 levels of two minutes; the refill, running since the total fell below the cap
    // at the eleventh, brings a play every two hours: levels 16 to 20 before the twelve hours are up.
    EXPECT_EQ(e.levelsOnStartingEnergy, 15);
    EXPECT_EQ(e.levelsBeforeFreeChest, 20);
}

TEST(SimEconomy, NoDataOrNoRunsGiveNothingAndTheReportLeavesTheSectionOut) {
    EXPECT_EQ(SimEconomy::Of(Runs(), SimEconomyInputs{}).levels, 0);
    EXPECT_EQ(SimEconomy::Of({}, Inputs()).levels, 0);
    SimReport report;
    report.runs = Runs();
    EXPECT_TRUE(report.ToJson()["economy"].is_null());
    EXPECT_EQ(report.ToText().find("meta economy"), std::string::npos);
    report.economy = Inputs();
    EXPECT_EQ(report.ToJson()["economy"]["levels_before_free_chest"], 20);
    EXPECT_NE(report.ToText().find("a starter player needs about 4.0 levels"), std::string::npos);
}

}  // namespace
}  // namespace lw
