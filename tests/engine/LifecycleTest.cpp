/*
 * Pins down when the engine calls component hooks: at once on activation, in list order during
 * frames, and at the end of the frame for deferred destruction. Probe components write their hooks
 * to the fixture's event log through g_log, and most tests compare that log with an exact
 * sequence, clearing it first to leave out the setup. Later tests turn to activation batches,
 * handles, cached lookups and ids. Hooks that fire inside a call are checked straight after it;
 * the others need RunFrames first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "support/EventLog.h"

namespace lw {
namespace {

using ::testing::ElementsAre;

// Probes are built inside AddComponent with just an id, so they reach the current fixture's log
// through this pointer. The fixture must set it before a Probe is added.
test::EventLog* g_log = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    void Awake() override { g_log->Add(id_ + ".Awake"); }
    void OnEnable() override { g_log->Add(id_ + ".OnEnable"); }
    void Start() override { g_log->Add(id_ + ".Start"); }
    void Update() override {
        g_log->Add(id_ + ".Update");
        // Runs after the entry is logged, so whatever the hook causes is recorded behind this
        // Update.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_log->Add(id_ + ".LateUpdate"); }
    void OnDisable() override { g_log->Add(id_ + ".OnDisable"); }
    void OnDestroy() override { g_log->Add(id_ + ".OnDestroy"); }
    std::function<void()> onUpdate;

private:
    std::string id_;
};

// No frame hooks overridden: the engine must not queue it for Start/Update at all.
class Idle : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { g_log = &log; }
    std::vector<std::string>& events() { return log.events; }
    // Declared before engine and so destroyed after it: a Probe hook that fires while the engine
    // is torn down still has a log to write to. Swapping the two would leave g_log dangling at
    // that point.
    test::EventLog log;
    Engine engine;
};

TEST_F(LifecycleTest, OrderOverTheLifeOfAComponent) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    EXPECT_THAT(events(), ElementsAre("p.Awake", "p.OnEnable"));  // at once, on an active object
    log.Clear();
    engine.RunFrames(2);
    // Start comes once, ahead of the first Update; the second frame has Update and LateUpdate
    // alone.
    EXPECT_THAT(events(), ElementsAre("p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"));
    log.Clear();
    Destroy(go);
    EXPECT_TRUE(events().empty()) << "destruction is deferred to the end of the frame";
    engine.RunFrames(1);
    // The doomed component still gets its full last frame, and is disabled before it is destroyed.
    EXPECT_THAT(events(), ElementsAre("p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* go = GameObject::Create("a");
    // Must come before AddComponent, which would otherwise wake the Probe on the spot.
    go->SetActive(false);
    go->AddComponent<Probe>("p");
    engine.RunFrames(1);
    EXPECT_TRUE(events().empty());
    go->SetActive(true);
    EXPECT_THAT(events(), ElementsAre("p.Awake", "p.OnEnable"));
    log.Clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_THAT(events(), ElementsAre("p.OnDisable", "p.OnEnable")) << "Awake runs once";
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = GameObject::Create("a");
    auto* first = go->AddComponent<Probe>("first");
    bool added = false;
    // Gets first.Start out of the way, so the sequence below holds the frames of interest alone.
    engine.RunFrames(1);
    first->onUpdate = [&] {
        // The hook runs in both frames below; the flag keeps the second from adding another
        // "late".
        if (!added) added = true, go->AddComponent<Probe>("late");
    };
    log.Clear();
    engine.RunFrames(2);
    // "late" wakes in the middle of first's Update but gets no Start, Update or LateUpdate in that
    // frame. In the next one its Start precedes first's Update, and both Updates precede both
    // LateUpdates.
    EXPECT_THAT(events(),
                ElementsAre("first.Update", "late.Awake", "late.OnEnable", "first.LateUpdate", "late.Start",
                            "first.Update", "late.Update", "first.LateUpdate", "late.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtreeAndKeepsChildFlags) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Probe>("c");
    log.Clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own flag and is left alone; activeInHierarchy also depends on the
    // parent. That is why waking the parent is enough to bring the child back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_THAT(events(), ElementsAre("c.OnDisable"));
    engine.RunFrames(1);
    EXPECT_THAT(events(), ElementsAre("c.OnDisable")) << "no Update while inactive";
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButObjectStaysActive) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>("p");
    engine.RunFrames(1);
    log.Clear();
    p->SetEnabled(false);
    engine.RunFrames(1);
    p->SetEnabled(true);
    // The frame between the two calls leaves no entry, and enabling again repeats neither Awake
    // nor Start.
    EXPECT_THAT(events(), ElementsAre("p.OnDisable", "p.OnEnable"));
    EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, IdleComponentsAreNeverQueued) {
    GameObject* go = GameObject::Create("a");
    for (int i = 0; i < 50; ++i) go->AddComponent<Idle>();
    go->AddComponent<Probe>("p");
    // 51 components were added, but the 50 Idles are not counted. No frame has run yet, so the
    // Probe is listed as soon as it is added.
    EXPECT_EQ(engine.runningComponentCount(), 1);
}

TEST_F(LifecycleTest, RestingComponentLeavesTheFrameListUntilItAsksBack) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>("p");
    engine.RunFrames(1);
    // Rests from inside its own Update: this frame's LateUpdate still runs, Update does not come back.
    p->onUpdate = [p] { p->SetUpdating(false); };
    log.Clear();
    engine.RunFrames(2);
    // Frame one gives Update, which rests the Probe, then LateUpdate; frame two gives LateUpdate
    // alone.
    EXPECT_THAT(events(), ElementsAre("p.Update", "p.LateUpdate", "p.LateUpdate"));
    // LateUpdate still fires at this point, so a component listed for that hook alone does not
    // count as running.
    EXPECT_EQ(engine.runningComponentCount(), 0);
    EXPECT_FALSE(p->updating());

    // Disabling and enabling keep the rest; asking back lists it again.
    log.Clear();
    p->SetEnabled(false);
    p->SetEnabled(true);
    // The two hooks are switched separately. Without this call the frame below would still log
    // p.LateUpdate.
    p->SetLateUpdating(false);
    engine.RunFrames(1);
    EXPECT_THAT(events(), ElementsAre("p.OnDisable", "p.OnEnable"));
    // The old hook would put the Probe back to rest in its first Update, and the count below would
    // be 0.
    p->onUpdate = nullptr;
    p->SetUpdating(true);
    p->SetUpdating(true);  // twice is once
    p->SetLateUpdating(true);
    log.Clear();
    engine.RunFrames(1);
    EXPECT_THAT(events(), ElementsAre("p.Update", "p.LateUpdate"));
    EXPECT_EQ(engine.runningComponentCount(), 1);

    // Waking while inactive lists nothing until the object runs again.
    p->SetUpdating(false);
    // The Probe is resting when the object goes inactive, so the request to update again arrives
    // while it cannot run. It is remembered and takes effect on activation.
    go->SetActive(false);
    p->SetUpdating(true);
    EXPECT_EQ(engine.runningComponentCount(), 0);
    go->SetActive(true);
    EXPECT_EQ(engine.runningComponentCount(), 1);
}

TEST_F(LifecycleTest, BatchDefersAwakeUntilFieldsAreSet) {
    struct Configured : Component {
        int value = 0;
        // -1 means Awake has not run. A 0 would mean it ran before value was set, so the two
        // failures can be told apart.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Configured* c = nullptr;
    {
        // Holds back Awake until the end of this block. Without it AddComponent would wake the
        // component before returning, and seenInAwake would be 0 instead of 7.
        ActivationBatch batch;
        c = GameObject::Create("a")->AddComponent<Configured>();
        c->value = 7;
        EXPECT_EQ(c->seenInAwake, -1);
    }
    EXPECT_EQ(c->seenInAwake, 7);
}

TEST_F(LifecycleTest, WakingParentSeesItsChildrenActiveAlready) {
    struct CountsActiveChildren : Component {
        int seen = -1;
        void Awake() override {
            seen = 0;
            // The flag adds 0 or 1: "a" counts and "b", switched off itself, does not, which gives
            // 1. Were children marked active after the parent's Awake, the sum would be 0.
            for (Transform* c : transform().children()) seen += c->gameObject().activeInHierarchy();
        }
    };
    GameObject* parent = GameObject::Create("parent");
    // Keeps the counter asleep until both children exist; on an active parent its Awake would run
    // inside AddComponent and find none.
    parent->SetActive(false);
    auto* counter = parent->AddComponent<CountsActiveChildren>();
    GameObject::Create("a", &parent->transform());
    GameObject::Create("b", &parent->transform())->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(counter->seen, 1);
}

// b and c each destroy the other from OnDestroy. Whichever goes first pulls down its sibling,
// whose own OnDestroy then aims back at an object already being destroyed, all while the
// destruction of a is under way.
TEST_F(LifecycleTest, DestroyDuringOnDestroyOfSiblingIsSafe) {
    struct Killer : Component {
        Ref<GameObject> other;
        void OnDestroy() override { DestroyImmediate(other.get()); }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    GameObject* c = GameObject::Create("c", &a->transform());
    b->AddComponent<Killer>()->other = c;
    c->AddComponent<Killer>()->other = b;
    // The raw pointers dangle after the call below, so handles are needed to ask what became of
    // the objects.
    Ref<GameObject> ra = a, rb = b, rc = c;
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
}

TEST_F(LifecycleTest, HandlesReadNullAfterDestruction) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>("p");
    Ref<GameObject> hgo = go;
    Ref<Probe> hp = p;
    // Converted from a handle of the derived type; it must go null together with the one it came
    // from.
    Ref<Component> hc = hp;
    Destroy(go);
    EXPECT_TRUE(hgo) << "still there until the end of the frame";
    // IsAlive turns false as soon as destruction is requested, while the handle itself reads true
    // until the object is gone.
    EXPECT_FALSE(hgo.IsAlive());
    engine.RunFrames(1);
    EXPECT_FALSE(hgo);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    // A new object reusing the freed registry slot must not revive the old handles.
    for (int i = 0; i < 10; ++i) GameObject::Create("again");
    EXPECT_FALSE(hgo);
    EXPECT_EQ(hp.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>("p");
    engine.RunFrames(1);
    log.Clear();
    Destroy(p);
    engine.RunFrames(1);
    EXPECT_THAT(events(), ElementsAre("p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"));
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // The object outlives its component, so a fresh handle to it still reads true.
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, CachedComponentFollowsAddsAndRemovals) {
    GameObject* go = GameObject::Create("a");
    CachedComponent<Idle> cached;
    // This miss must not stick: the next lookup has to find the component added in between.
    EXPECT_EQ(cached.Get(*go), nullptr);
    auto* idle = go->AddComponent<Idle>();
    EXPECT_EQ(cached.Get(*go), idle) << "an added component is seen";
    Destroy(idle);
    // No frame has run, so the cache must notice the request to destroy and not wait for the
    // removal itself.
    EXPECT_EQ(cached.Get(*go), nullptr) << "a component being destroyed is no longer found";
    engine.RunFrames(1);
    auto* again = go->AddComponent<Idle>();
    EXPECT_EQ(cached.Get(*go), again);
    DestroyImmediate(again);
    EXPECT_EQ(cached.Get(*go), nullptr);
}

TEST_F(LifecycleTest, InstanceIdsAreStableAndDistinct) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int ida = a->GetInstanceID();
    // Moving to another parent must not change the id, since holders may use it to recognise the
    // object.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->GetInstanceID(), ida);
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
}

}  // namespace
}  // namespace lw
