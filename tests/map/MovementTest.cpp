/*
 * Steps a character towards target transforms and checks when it starts, when it arrives and where
 * it stands, over simulated frames of 1/60 s. The fixture fills `starts` and `arrivals` from the
 * movement controller's two events, so a test gives an order, runs the engine for a chosen span
 * and compares the recorded times and positions. The last two tests add a waypoint controller to
 * the same character and check the order and rhythm of the steps it issues.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/PauseManager.h"
#include "map/MapTestSupport.h"
#include "map/MovementController.h"
#include "map/MovementSettings.h"
#include "map/WaypointController.h"

namespace lw {
namespace {

using test::Near;

class MovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Speed 2 makes the 3-unit step used below last 1.5 s, or 90 frames.
        settings.moveSpeed = 2;
        settings.rotationDuration = 0.5f;
        engine.scenes().LoadScene(-1);
        ActivationBatch batch;
        character = GameObject::Create("Walker");
        movement = character->AddComponent<MovementController>();
        movement->settings = &settings;
        movement->onMoved.Add([this] { arrivals.push_back(Time::time()); }, this);
        movement->onMoveStart.Add([this] { starts.push_back(Time::time()); });
    }
    // Creates a new object per call, so a test can aim at several targets at once; yaw is in
    // degrees about the y axis.
    Transform* Target(Vector3 at, float yaw = 0) {
        Transform* t = &GameObject::Create("Target")->transform();
        t->SetPosition(at);
        t->SetRotation(Quaternion::Euler(0, yaw, 0));
        return t;
    }
    Vector3 position() const { return character->transform().position(); }

    Engine engine;
    MovementSettings settings;
    // Borrowed pointers to scene objects; the fixture does not delete them.
    GameObject* character = nullptr;
    MovementController* movement = nullptr;
    std::vector<double> arrivals;
    std::vector<double> starts;
};

TEST_F(MovementTest, AStepArrivesAtDistanceOverSpeedAndTheTurnGoesOnAfter) {
    Transform* target = Target({3, 0, 0}, 90);
    movement->Move(target);
    // The start event is raised inside Move itself, before a frame has run.
    EXPECT_EQ(starts.size(), 1u);
    // 89 of the 90 frames, so the single frame run below has to be the one that arrives.
    engine.RunSeconds(1.5 - 1.0 / 60);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_LT(position().x, 3.0f);
    engine.RunFrames(1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_NEAR(arrivals[0], 1.5, 1e-6);
    EXPECT_TRUE(Near(position(), {3, 0, 0}));
    // Arrival does not wait for the turn.
    EXPECT_GT(Quaternion::Angle(character->transform().rotation(), target->rotation()), 10.0f);
    // One more rotationDuration is enough to finish the turn, and its end must not raise a second
    // arrival.
    engine.RunSeconds(0.5);
    EXPECT_LT(Quaternion::Angle(character->transform().rotation(), target->rotation()), 0.1f);
    EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(MovementTest, AStepToWhereTheCharacterStandsArrivesAtOnce) {
    // Distance 0 gives a step of zero length in time, which must still report its arrival.
    movement->Move(Target({0, 0, 0}));
    engine.RunFrames(1);
    EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(MovementTest, MoveDelayCancelsTheRunningStepAndStartsTheNextOneFrameLater) {
    movement->Move(Target({3, 0, 0}));
    engine.RunSeconds(0.5);
    const Vector3 before = position();
    // The second argument is the wait in frames: the start count stays at 1 after the call and
    // becomes 2 one frame later.
    movement->MoveDelay(Target({1, 0, 1}), 1);
    EXPECT_EQ(starts.size(), 1u);
    engine.RunFrames(1);
    EXPECT_EQ(starts.size(), 2u);
    // One frame at speed 2 covers about 0.033, so 0.05 allows a frame of travel, while the old
    // target is still some 2 units away.
    EXPECT_TRUE(Near(position(), before, 0.05f));  // killed where it was, not sent to its end
    engine.RunSeconds(3);
    // A single arrival in total: the cancelled step does not report one.
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_TRUE(Near(position(), {1, 0, 1}));
}

TEST_F(MovementTest, StopLeavesTheCharacterStandingAndDropsOnlyTheCodesListeners) {
    int wired = 0;
    // Wire and Add are two ways to subscribe; Stop must keep the first and drop the second.
    movement->onMoved.Wire([&] { ++wired; });
    movement->Move(Target({3, 0, 0}));
    engine.RunSeconds(0.5);
    movement->Stop();
    const Vector3 stoppedAt = position();
    engine.RunSeconds(3);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(wired, 0);
    EXPECT_TRUE(Near(position(), stoppedAt));

    // The walk back is about 1 unit, 0.5 s at speed 2, so it is over within the second. The wired
    // counter proves that the event was raised, so the empty `arrivals` means a dropped listener
    // and not a missing arrival.
    movement->Move(Target({0, 0, 0}));
    engine.RunSeconds(1);
    EXPECT_EQ(wired, 1);            // the template's wiring stays
    EXPECT_TRUE(arrivals.empty());  // the code's listener is gone
}

TEST_F(MovementTest, ThePauseManagerHoldsAStepWhereItIsAndAStepBegunWhilePausedWaits) {
    GameObject::Create("Pause")->AddComponent<PauseManager>();
    engine.RunFrames(1);  // the manager collects the pausables when it first runs
    ASSERT_GE(PauseManager::pauseableCount(), 1);

    movement->Move(Target({3, 0, 0}));
    engine.RunSeconds(0.5);
    PauseManager::Pause();
    EXPECT_TRUE(movement->IsPaused());
    const Vector3 held = position();
    engine.RunSeconds(2);
    EXPECT_TRUE(Near(position(), held));
    EXPECT_TRUE(arrivals.empty());
    PauseManager::Resume();
    // 1.0 s of the 1.5 s step was left at the pause; two frames are added as slack.
    engine.RunSeconds(1.0 + 2.0 / 60);
    ASSERT_EQ(arrivals.size(), 1u);
    // The clock runs on during the pause, so the arrival is stamped 1.5 s of walking plus 2 s held
    // plus the one frame run before Move.
    EXPECT_NEAR(arrivals[0], 1.5 + 2.0 + 1.0 / 60, 2.0 / 60);

    PauseManager::Pause();
    movement->Move(Target({3, 0, 2}));
    engine.RunSeconds(2);
    EXPECT_TRUE(Near(position(), {3, 0, 0}));
    PauseManager::Resume();
    // The step begun while paused covers 2 units, 1 s, counted from the resume.
    engine.RunSeconds(1.1);
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_TRUE(Near(position(), {3, 0, 2}));
}

TEST_F(MovementTest, AnEnemyPacesFromThePointAfterTheOneItStandsOn) {
    // At speed 20 a side of the square takes 0.05 s, far less than the 1.5 s between starts.
    settings.moveSpeed = 20;
    auto* pacer = character->AddComponent<WaypointController>();
    const std::vector<Vector3> at = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};  // A B C D
    std::vector<Ref<Transform>> points;
    for (Vector3 p : at) points.emplace_back(Target(p));
    character->transform().SetPosition(at[1]);  // on B
    std::vector<Vector3> reached;
    movement->onMoved.Add([&] { reached.push_back(position()); });

    pacer->MoveWaypoint(points);
    // The fifth start falls at 7.5 s; the extra 0.2 s lets that step arrive and ends well before a
    // sixth would start at 9 s.
    engine.RunSeconds(7.5 + 0.2);
    ASSERT_EQ(starts.size(), 5u);
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i], 1.5 * static_cast<double>(i + 1), 1e-6) << i;
    const std::vector<Vector3> expected = {at[2], at[3], at[0], at[1], at[2]};  // C D A B C
    ASSERT_EQ(reached.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(Near(reached[i], expected[i])) << i;

    pacer->Stop();
    // Long enough for three more starts at the 1.5 s rhythm, had the pacing gone on.
    engine.RunSeconds(5);
    EXPECT_EQ(starts.size(), 5u);
}

TEST_F(MovementTest, AnEnemyOnNoWaypointWalksTheListInTheGivenOrder) {
    settings.moveSpeed = 20;
    auto* pacer = character->AddComponent<WaypointController>();
    // Matches neither waypoint, so there is no point to begin after and the list is kept
    // unrotated.
    character->transform().SetPosition({5, 0, 5});
    std::vector<Ref<Transform>> points = {Target({0, 0, 0}), Target({1, 0, 0})};
    pacer->MoveWaypoint(points);
    EXPECT_EQ(pacer->positions[0], points[0]);
    EXPECT_EQ(pacer->positions[1], points[1]);
}

}  // namespace
}  // namespace lw
