/*
 * Runs Rotator against a real engine with chosen time steps and compares the object's local
 * rotation with the angle worked out from speed and time. The tests also count the active tweens,
 * which must drop to zero once a Rotator is disabled, deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "util/Rotator.h"

namespace lw {
namespace {

class RotatorTest : public ::testing::Test {
protected:
    // A turning object, set up as a scene builder would: fields first, then it wakes.
    Rotator* MakeRotator(Vector3 direction, float duration, Quaternion start = Quaternion::Identity()) {
        GameObject* go = GameObject::Create("Spinner");
        // On an active object the component could start turning before direction and duration are
        // set.
        go->SetActive(false);
        go->transform().SetLocalRotation(start);
        auto* r = go->AddComponent<Rotator>();
        r->direction = direction;
        r->duration = duration;
        go->SetActive(true);
        return r;
    }
    static float Off(const Rotator* r, Quaternion expected) {
        return Quaternion::Angle(r->transform().localRotation(), expected);
    }

    // Each test gets its own fixture object and so its own engine.
    Engine engine;
};

TEST_F(RotatorTest, TurnsAFullTurnPerDurationAboutEachAxis) {
    for (Vector3 axis : {Vector3{0, 0, 1}, Vector3{0, 1, 0}, Vector3{1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << axis.x << "," << axis.y << "," << axis.z);
        Rotator* r = MakeRotator(axis, 2);
        for (int quarter = 1; quarter <= 10; ++quarter) {  // a turn and a quarter
            engine.Tick(0.25);
            // A 0.25 s tick of a 2 s turn is 360 / 8 = 45 degrees; the tenth reaches 450.
            const float degrees = 45.0f * quarter;
            EXPECT_LT(Off(r, Quaternion::AngleAxis(degrees, axis)), 0.05f) << degrees << " degrees";
        }
        // The loop shares one engine, so this Rotator would otherwise keep turning beside the
        // next.
        r->SetEnabled(false);
    }
}

TEST_F(RotatorTest, TurnsOnFromTheRotationItStartsWith) {
    Rotator* r = MakeRotator({0, 0, 1}, 2, Quaternion::Euler(0, 0, 30));
    engine.RunFrames(2, 0.25);
    // 30 + 2 * 45 = 120.
    EXPECT_LT(Off(r, Quaternion::Euler(0, 0, 120)), 0.05f);
}

TEST_F(RotatorTest, StopsWhereItIsWhenDisabledAndGoesOnWhenEnabled) {
    Rotator* r = MakeRotator({0, 0, 1}, 2);
    engine.RunFrames(4, 0.25);  // 180 degrees
    r->SetEnabled(false);
    // Had it kept turning, this second would have brought it to 360.
    engine.RunFrames(4, 0.25);
    EXPECT_LT(Off(r, Quaternion::AngleAxis(180, {0, 0, 1})), 0.05f);
    EXPECT_EQ(TweenManager::Get().activeCount(), 0);
    r->SetEnabled(true);
    engine.RunFrames(2, 0.25);
    // 180 + 90 = 270: the disabled time is not caught up.
    EXPECT_LT(Off(r, Quaternion::AngleAxis(270, {0, 0, 1})), 0.05f);

    r->gameObject().SetActive(false);  // deactivating the object disables it too
    engine.RunFrames(2, 0.25);
    EXPECT_LT(Off(r, Quaternion::AngleAxis(270, {0, 0, 1})), 0.05f);
    EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

TEST_F(RotatorTest, DestroyedMidTurnLeavesNothingRunning) {
    Rotator* r = MakeRotator({0, 1, 0}, 1);
    engine.RunFrames(3);
    Destroy(&r->gameObject());
    engine.RunFrames(3);
    EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

}  // namespace
}  // namespace lw
