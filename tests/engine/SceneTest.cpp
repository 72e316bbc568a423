/*
 * Checks how scenes are loaded, unloaded and made to own objects, and how a singleton component is
 * looked up. The fixture registers two builders, which create a scene's objects when it is loaded.
 * Asynchronous loads and unloads are requested by the call and take effect in the next RunFrames,
 * so the tests look both before and after a frame. Markers write their wake and destroy events to
 * a log owned by the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoSingleton.h"
#include "engine/scene/Scene.h"

namespace lw {
namespace {

struct Marker : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Awake() override {
        // Built scenes wake only after the builder has finished, so siblings already exist.
        if (log) log->push_back(id + ".Awake sees " + std::to_string(gameObject().scene()->objectCount()));
    }
    void OnDestroy() override {
        if (log) log->push_back(id + ".OnDestroy");
    }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        engine.scenes().Register(0, "Main", [](Scene& s) { s.CreateObject("GameC"); });
        engine.scenes().Register(1, "Level", [this](Scene& s) {
            for (const char* id : {"a", "b"}) {
                auto* m = s.CreateObject(id)->AddComponent<Marker>();
                // Set after AddComponent, which works only because Awake waits for the builder to
                // finish; with an immediate wake the log would still be null and nothing would be
                // recorded.
                m->log = &log;
                m->id = id;
            }
        });
    }
    // Declared before the engine and so destroyed after it: an OnDestroy that runs during the
    // engine's teardown can still write here.
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(SceneTest, AdditiveLoadCompletesOnALaterFrame) {
    engine.scenes().LoadScene(0);
    auto op = engine.scenes().LoadSceneAsync("Level");
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scenes().GetSceneByName("Level"), nullptr);
    engine.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    Scene* level = engine.scenes().GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(engine.scenes().sceneCount(), 2);
    EXPECT_EQ(engine.scenes().GetSceneAt(1), level);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Main") << "an additive load keeps the active scene";
    // The count is per scene, so Main's GameC is not included.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake sees 2", "b.Awake sees 2"}));
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjectsOnALaterFrame) {
    engine.scenes().LoadScene(0);
    engine.scenes().LoadSceneAsync(1);
    engine.RunFrames(1);
    Ref<GameObject> a = engine.scenes().GetSceneByBuildIndex(1)->Find("a");
    ASSERT_TRUE(a);
    auto op = engine.scenes().UnloadSceneAsync("Level");
    EXPECT_TRUE(a);
    engine.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(a);
    EXPECT_EQ(engine.scenes().sceneCount(), 1);
    EXPECT_EQ(log.back(), "b.OnDestroy");
}

TEST_F(SceneTest, UnknownSceneFailsWithAMessage) {
    LogCapture logs;
    auto op = engine.scenes().LoadSceneAsync("Nowhere");
    engine.RunFrames(1);
    // isDone means finished, not succeeded; failed tells the two apart.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(logs.Contains("Nowhere"));
}

TEST_F(SceneTest, ParentingAcrossScenesMovesTheObject) {
    Scene* main = engine.scenes().LoadScene(0);
    engine.scenes().LoadSceneAsync(1);
    engine.RunFrames(1);
    Scene* level = engine.scenes().GetSceneByName("Level");
    GameObject* a = level->Find("a");
    // The object takes over its new parent's scene, so unloading Level no longer reaches it.
    a->transform().SetParent(&main->Find("GameC")->transform());
    EXPECT_EQ(a->scene(), main);
    engine.scenes().UnloadSceneAsync(1);
    engine.RunFrames(1);
    EXPECT_TRUE(Ref<GameObject>(a)) << "it now belongs to the main scene";
}

struct Solo : MonoSingleton<Solo> {};

TEST_F(SceneTest, SingletonRegistersAtCreationAndWarnsOnSearch) {
    LogCapture logs;
    Scene* main = engine.scenes().LoadScene(0);
    EXPECT_EQ(Solo::inst(), nullptr);
    EXPECT_EQ(logs.Count("Solowas Null"), 1);
    GameObject* host = main->CreateObject("host");
    // Deactivated before the component is added, so Solo neither wakes nor registers yet.
    host->SetActive(false);
    Solo* s = host->AddComponent<Solo>();
    EXPECT_EQ(Solo::inst(), nullptr) << "inactive objects are not found";
    host->SetActive(true);  // wakes: registers itself
    // Drops what earlier lookups logged, so that the counts below cover only the calls that
    // follow.
    logs.Clear();
    EXPECT_EQ(Solo::inst(), s);
    EXPECT_EQ(logs.Count("was Null"), 0);
    DestroyImmediate(host);
    EXPECT_EQ(Solo::inst(), nullptr);
    EXPECT_EQ(logs.Count("Solowas Null"), 1);
}

}  // namespace
}  // namespace lw
