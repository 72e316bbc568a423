/*
 * Drives the static Haptics calls against a fake motor and compares two logs: the list Haptics
 * keeps, where each entry has a rumbled flag, and the list of kinds the motor was asked to play.
 * An Engine has to exist first, since Haptics::Current() is null without one; the motor then joins
 * through the engine's HapticDeviceSlot. A missing or unable motor still leaves an entry with
 * rumbled false, while switching haptics off leaves no entry at all.
 */
#include "services/Haptics.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace lw {
namespace {

struct FakeMotor : HapticDevice {
    bool canRumble = true;
    std::vector<HapticType> played;
    bool CanRumble() const override { return canRumble; }
    void Play(HapticType type) override { played.push_back(type); }
};

std::vector<HapticType> Types(const std::vector<Haptics::Played>& played) {
    std::vector<HapticType> out;
    for (const auto& p : played) out.push_back(p.type);
    return out;
}

TEST(HapticsTest, FeedbackReachesAMotorThatCanRumbleAndIsRecordedEitherWay) {
    Engine engine;
    FakeMotor motor;
    Haptics::Heavy();  // no device yet: recorded only
    engine.Service<HapticDeviceSlot>().device = &motor;
    Haptics::Light();
    motor.canRumble = false;  // the controller was unplugged
    Haptics::Success();
    auto played = Haptics::Current()->TakePlayed();
    EXPECT_EQ(Types(played),
              (std::vector<HapticType>{HapticType::Heavy, HapticType::Light, HapticType::Success}));
    // Fatal on purpose: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_FALSE(played[0].rumbled);
    EXPECT_TRUE(played[1].rumbled);
    EXPECT_FALSE(played[2].rumbled);
    EXPECT_EQ(motor.played, (std::vector<HapticType>{HapticType::Light}));
}

TEST(HapticsTest, TheSwitchOffSilencesEveryKind) {
    Engine engine;
    FakeMotor motor;
    engine.Service<HapticDeviceSlot>().device = &motor;
    Haptics::SetHapticsActive(false);
    for (auto play :
         {&Haptics::Selection, &Haptics::Light, &Haptics::Heavy, &Haptics::Success, &Haptics::Failure})
        play();
    EXPECT_FALSE(Haptics::HapticsActive());
    EXPECT_TRUE(Haptics::Current()->played().empty());
    EXPECT_TRUE(motor.played.empty());
    Haptics::SetHapticsActive(true);
    // The motor ends with exactly one entry, so the calls made while switched off were dropped and
    // not held back for later.
    Haptics::Failure();
    EXPECT_EQ(motor.played, (std::vector<HapticType>{HapticType::Failure}));
}

TEST(HapticsTest, WithoutAnEngineNothingHappens) {
    Haptics::Heavy();
    EXPECT_EQ(Haptics::Current(), nullptr);
    EXPECT_FALSE(Haptics::HapticsActive());
}

}  // namespace
}  // namespace lw
