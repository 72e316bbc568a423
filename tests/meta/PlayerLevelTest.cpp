/*
 * Checks how a finished run turns into experience and level-ups. Two plain functions do the
 * arithmetic: one maps the loop reached to an amount, the other adds it to the present level and
 * lists the bar fills to show. The last test goes through the component, which applies the same
 * arithmetic to the save document.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "meta/MetaTestSupport.h"
#include "meta/PlayerLevelReward.h"
#include "meta/PlayerLevelSettings.h"

namespace lw {
namespace {

TEST(PlayerLevelMath, ExperienceOfARunAndItsLevelUps) {
    struct Case {
        const char* what;
        int loop, level;
        float xp;
        int expectedLevel;
        float expectedXp;
        size_t fills;
    };
    // xpPerRun (0.5, 2.5) over nine loops; the run's experience is divided by the level before any level-up.
    for (Case c : {Case{"loop 5 at level 2, 0.2 filled: no level-up", 5, 2, 0.2f, 2, 0.95f, 1},
                   Case{"the same at 0.5: one level-up, the rest carried", 5, 2, 0.5f, 3, 0.25f, 2},
                   Case{"loop 1 gives the lowest", 1, 1, 0, 1, 0.5f, 1},
                   Case{"loop 0 the same", 0, 4, 0, 4, 0.125f, 1},
                   Case{"past the last loop the highest", 12, 1, 0, 3, 0.5f, 3}}) {
        // Loop 1 gives the low end of the range and loop 9 the high end, so loop 5 gives 0.5 + 2 *
        // 4/8 = 1.5, or 0.75 at level 2. Loops outside 1 to 9 take the nearer end.
        const float gain =
            PlayerLevelReward::RunExperience(c.loop, 9, {0.5f, 2.5f}) / static_cast<float>(c.level);
        // Each full 1 is a level: 0.5 + 0.75 = 1.25 lifts level 2 to 3 and carries 0.25, which is
        // not divided again by the new level.
        auto r = PlayerLevelReward::Apply(c.level, c.xp, gain);
        EXPECT_EQ(r.level, c.expectedLevel) << c.what;
        EXPECT_NEAR(r.xp, c.expectedXp, 1e-5) << c.what;
        EXPECT_EQ(r.fills.size(), c.fills) << c.what;
    }
    // Three fills for two level-ups: two bars run up to 1, and the last starts from 0 and stops at
    // 0.5.
    auto twice = PlayerLevelReward::Apply(1, 0, 2.5f);
    EXPECT_EQ(twice.level, 3);
    EXPECT_NEAR(twice.xp, 0.5f, 1e-6);
    ASSERT_EQ(twice.fills.size(), 3u);
    EXPECT_FLOAT_EQ(twice.fills[0].to, 1);
    EXPECT_EQ(twice.fills[1].level, 2);
    EXPECT_FLOAT_EQ(twice.fills[2].from, 0);
    EXPECT_EQ(PlayerLevelReward::Apply(3, 0.4f, -1).xp, 0.4f) << "nothing to add";
}

class PlayerLevelRewardTest : public ::testing::Test, public test::MetaFixture {};

// Both values are read right after Show with no frame in between, so the save does not wait for an
// animation. A second payment would add 1.5 / 3 = 0.5 and leave 0.75 instead of 0.25.
TEST_F(PlayerLevelRewardTest, TheSaveHoldsTheResultAtOnceAndARunPaysOnce) {
    PlayerLevelSettings settings;
    auto* reward = GameObject::Create("Level")->AddComponent<PlayerLevelReward>();
    reward->settings = &settings;
    reward->totalLoopCount = 9;
    data().Game.PlayerLevel.SetValue(2);
    data().Game.PlayerXp.SetValue(0.5f);
    engine.RunFrames(1);
    reward->Show(5);
    EXPECT_EQ(data().Game.PlayerLevel.Value(), 3);
    EXPECT_NEAR(data().Game.PlayerXp.Value(), 0.25f, 1e-5);
    reward->Show(5);
    EXPECT_EQ(data().Game.PlayerLevel.Value(), 3);
    EXPECT_NEAR(data().Game.PlayerXp.Value(), 0.25f, 1e-5);
}

}  // namespace
}  // namespace lw
