/*
 * Checks how the object pool builds, hands out, parks and drops instances. The fixture registers
 * an "enemy" template that counts its builds and makes a three-level tree of Pooled components,
 * which log their hooks through g_log. A spawn takes a parked instance if there is one and
 * otherwise runs the template; a despawn switches the instance off and parks it under the pool's
 * own transform, up to a cap. The tests follow this through the build count, the parked and
 * spawned counts and the order of events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "support/EventLog.h"

namespace lw {
namespace {

using ::testing::ElementsAre;

test::EventLog* g_log = nullptr;

class Pooled : public Component {
public:
    explicit Pooled(std::string id) : id_(std::move(id)) {}
    void Awake() override { Note(id_ + ".Awake"); }
    void OnEnable() override {
        Note(id_ + ".OnEnable");
        // Taken at the moment of waking, so a test can tell whether the pool placed the instance
        // before or after switching it on.
        positionOnEnable = transform().position();
    }
    void OnDisable() override { Note(id_ + ".OnDisable"); }
    void OnSpawned() override { Note(id_ + ".OnSpawned"); }
    void OnDespawned() override { Note(id_ + ".OnDespawned"); }
    Vector3 positionOnEnable;

private:
    // The engine outlives the log when the fixture ends.
    static void Note(std::string event) {
        if (g_log) g_log->Add(std::move(event));
    }
    std::string id_;
};

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        g_log = &log;
        // An enemy with a child, and an inactive grandchild that still hears the pool.
        ObjectPool::Get().Register("enemy", [this](Transform* parent) {
            // Counts runs of the template, so a spawn served from the parked instances leaves it
            // unchanged.
            ++built;
            // Lets the whole tree be built before anything wakes.
            ActivationBatch batch;
            GameObject* root = GameObject::Create("Enemy", parent);
            root->AddComponent<Pooled>("root");
            GameObject* child = GameObject::Create("Body", &root->transform());
            child->AddComponent<Pooled>("child");
            GameObject* hidden = GameObject::Create("Glow", &child->transform());
            // Switched off before its component is added, so "hidden" gets neither Awake nor
            // OnEnable in these tests, yet still hears the spawn and despawn calls.
            hidden->SetActive(false);
            hidden->AddComponent<Pooled>("hidden");
            return root;
        });
    }
    // The body runs before the members are destroyed, so a hook that fires while the engine goes
    // down finds null and Note drops it.
    ~PoolTest() override { g_log = nullptr; }

    ObjectPool& pool() { return ObjectPool::Get(); }

    test::EventLog log;
    Engine engine;
    int built = 0;
};

TEST_F(PoolTest, DespawnedInstanceComesBack) {
    GameObject* level = GameObject::Create("Level");
    GameObject* first = pool().Spawn("enemy", &level->transform(), {1, 2, 3});
    ASSERT_NE(first, nullptr);
    const int id = first->GetInstanceID();
    EXPECT_TRUE(pool().IsSpawned(first));
    pool().Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &pool().transform());
    EXPECT_EQ(pool().parkedCount("enemy"), 1);

    GameObject* again = pool().Spawn("enemy", &level->transform(), {4, 5, 6});
    // The same object with the same id, and a build count still at 1, shows reuse and not a fresh
    // copy in the old one's place.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetInstanceID(), id);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(pool().parkedCount("enemy"), 0);
    EXPECT_EQ(again->transform().position(), (Vector3{4, 5, 6}));
    EXPECT_EQ(again->transform().parent(), &level->transform());
    EXPECT_TRUE(again->activeInHierarchy());
}

TEST_F(PoolTest, NotificationsReachEveryComponentOfTheInstance) {
    GameObject* level = GameObject::Create("Level");
    // Moves the level off the origin so that world and local coordinates differ: a spawn position
    // of 3 taken as local would put the enemy at 13.
    level->transform().SetPosition({10, 0, 0});
    GameObject* enemy = pool().Spawn("enemy", &level->transform(), {3, 0, 0});
    // The active part of the tree wakes first, parent before child; the spawn call comes after
    // that, so components hear it already awake.
    EXPECT_THAT(log.events, ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                        "root.OnSpawned", "child.OnSpawned", "hidden.OnSpawned"));
    EXPECT_EQ(enemy->GetComponent<Pooled>()->positionOnEnable, (Vector3{3, 0, 0}))
        << "it wakes in its place, in world coordinates";
    log.Clear();
    pool().Despawn(enemy);
    // The despawn call comes before the instance is switched off, so root and child hear it while
    // still enabled.
    EXPECT_THAT(log.events, ElementsAre("root.OnDespawned", "child.OnDespawned", "hidden.OnDespawned",
                                        "root.OnDisable", "child.OnDisable"));
    log.Clear();
    pool().Spawn("enemy");
    EXPECT_THAT(log.events, ElementsAre("root.OnEnable", "child.OnEnable", "root.OnSpawned",
                                        "child.OnSpawned", "hidden.OnSpawned"))
        << "Awake runs once";
}

TEST_F(PoolTest, DespawnAllTakesBackEverythingHandedOut) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pool().Spawn("enemy"));
    pool().Despawn(out[1]);
    EXPECT_EQ(pool().spawnedCount(), 2);
    // Three were handed out and one came back by hand, so two are left to take. The return value
    // counts those and not the three parked.
    EXPECT_EQ(pool().DespawnAll(), 2);
    EXPECT_EQ(pool().spawnedCount(), 0);
    EXPECT_EQ(pool().parkedCount("enemy"), 3);
    for (GameObject* go : out) EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(pool().DespawnAll(), 0);
}

// Bursts leave no lasting pile: however many were out at once, at most the cap waits parked, and later
// bursts reuse them instead of growing the pool.
TEST_F(PoolTest, EveryKindStaysBoundedAcrossBursts) {
    struct Case {
        int cap;  // -1: the default
        int burst;
        int parked;
    };
    // 10 fits under the default cap, 300 is cut to it, an own cap of 5 keeps 5 of 40, and a cap of
    // 0 parks nothing, so every spawn of that kind builds anew.
    const Case cases[] = {{-1, 10, 10}, {-1, 300, ObjectPool::kMaxParked}, {5, 40, 5}, {0, 3, 0}};
    int allParked = 0;
    for (const Case& c : cases) {
        // c is a reference into the array, so the subtraction gives its index: "burst0" to
        // "burst3". A copy of the case would break this.
        const std::string key = "burst" + std::to_string(&c - cases);
        SCOPED_TRACE(key);
        pool().Register(key, [](Transform* parent) { return GameObject::Create("Number", parent); });
        if (c.cap >= 0) pool().SetMaxParked(key, c.cap);
        for (int round = 0; round < 5; ++round) {
            std::vector<GameObject*> out;
            for (int i = 0; i < c.burst; ++i) out.push_back(pool().Spawn(key));
            for (GameObject* o : out) pool().Despawn(o);
            // Lets deferred destruction of the instances over the cap finish before the pool's
            // children are counted.
            engine.RunFrames(1, 1.0 / 60);
            EXPECT_EQ(pool().parkedCount(key), c.parked);
            EXPECT_EQ(pool().spawnedCount(), 0);
        }
        // All kinds park under one transform, so the child count includes the earlier cases: 10
        // after the first, 10 + kMaxParked after the second, 5 more after the third.
        allParked += c.parked;
        EXPECT_EQ(pool().transform().childCount(), allParked)
            << "nothing but the parked waits under the pool";
    }
}

TEST_F(PoolTest, DespawningTwiceParksOnce) {
    GameObject* enemy = pool().Spawn("enemy");
    pool().Despawn(enemy);
    log.Clear();
    pool().Despawn(enemy);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(pool().parkedCount("enemy"), 1);
    // Takes the one parked instance, so the next spawn has to build its own.
    GameObject* a = pool().Spawn("enemy");
    GameObject* b = pool().Spawn("enemy");
    EXPECT_NE(a, b) << "a doubly parked instance would be handed out twice";
}

// An object the pool did not hand out has no template to be parked under. It is destroyed at the
// end of the frame, hence the handle and the frame before the check.
TEST_F(PoolTest, DespawningAForeignObjectDestroysIt) {
    Ref<GameObject> stranger = GameObject::Create("Stranger");
    pool().Despawn(stranger.get());
    engine.RunFrames(1);
    EXPECT_FALSE(stranger);
}

TEST_F(PoolTest, InstanceDestroyedWhileOutIsForgotten) {
    GameObject* enemy = pool().Spawn("enemy");
    Destroy(enemy);
    engine.RunFrames(1);
    EXPECT_EQ(pool().spawnedCount(), 0);
    EXPECT_EQ(pool().DespawnAll(), 0);
    EXPECT_NE(pool().Spawn("enemy"), nullptr);
    // The destroyed instance could not be reused, so the last spawn ran the template a second
    // time.
    EXPECT_EQ(built, 2);
}

TEST_F(PoolTest, PrewarmedInstancesWaitAsleep) {
    pool().Prewarm("enemy", 2);
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(log.events.empty()) << "parked instances do not wake";
    pool().Spawn("enemy");
    pool().Spawn("enemy");
    pool().Spawn("enemy");
    // Two spawns use up the prewarmed pair and the third builds one more.
    EXPECT_EQ(built, 3);
}

// Every level prewarms its floating numbers; prewarming again tops up instead of adding a new batch (a
// headless run spawns none, so each batch used to stay parked for good).
TEST_F(PoolTest, PrewarmingAgainTopsUpToTheCount) {
    // Adding five each time would build 100; topping up builds five in the first round and none
    // later.
    for (int level = 0; level < 20; ++level) pool().Prewarm("enemy", 5);
    EXPECT_EQ(built, 5);
    EXPECT_EQ(pool().parkedCount("enemy"), 5);
    GameObject* taken = pool().Spawn("enemy");
    pool().Prewarm("enemy", 5);
    EXPECT_EQ(built, 6) << "one built to replace the one handed out";
    pool().Despawn(taken);
    // The count is a target for that moment and not a limit: with one out, 4 were parked, the
    // prewarm made it 5, and the returned one makes 6.
    EXPECT_EQ(pool().parkedCount("enemy"), 6);
    pool().Prewarm("enemy", 1000);
    EXPECT_EQ(pool().parkedCount("enemy"), ObjectPool::kMaxParked) << "the cap bounds a prewarm too";
}

TEST_F(PoolTest, UnknownTemplateSpawnsNothing) {
    // Must exist before the spawn whose message it is to catch.
    LogCapture capture;
    EXPECT_EQ(pool().Spawn("dragon"), nullptr);
    EXPECT_TRUE(capture.Contains("dragon"));
    // A registered template may still return null. The spawn then gives null as well, with a
    // message of its own to tell it from an unknown key.
    pool().Register("empty", [](Transform*) { return nullptr; });
    EXPECT_EQ(pool().Spawn("empty"), nullptr);
    EXPECT_TRUE(capture.Contains("made no object"));
}

// Uses no fixture, because the fixture's engine would be alive alongside the ones made here.
TEST(PoolEngineTest, EachEngineHasItsOwnPool) {
    Ref<ObjectPool> first;
    {
        Engine engine;
        ObjectPool::Get().Register("thing",
                                   [](Transform* parent) { return GameObject::Create("Thing", parent); });
        first = &ObjectPool::Get();
        EXPECT_EQ(first.get(), &ObjectPool::Get());
    }
    EXPECT_FALSE(first);
    Engine engine;
    // Asks about the registration and not the address, since the new pool could be placed where
    // the old one was.
    EXPECT_FALSE(ObjectPool::Get().IsRegistered("thing"));
}

}  // namespace
}  // namespace lw
