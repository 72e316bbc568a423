/*
 * Keeps the registered scene builders and the scenes built from them. LoadScene builds at once;
 * asynchronous loads and unloads are queued in pending_ with the current frame number, and
 * ProcessPending later carries them out in the order asked and completes their operations. Build
 * and Unload both maintain active_, and each raises its signal last, when the change to the loaded
 * scenes is finished.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace lw {

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    if (done_)
        fn();
    else
        completed_.Add(std::move(fn));
}

void AsyncOperation::Complete(bool failed) {
    // The flags are set before the listeners run, so a callback reading isDone or failed sees the
    // result, and a function it passes to OnCompleted runs at once.
    done_ = true;
    failed_ = failed;
    completed_.Invoke();
    completed_.RemoveAll();
}

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    for (auto& e : registry_)
        if (e.buildIndex == buildIndex) {
            // Registering an index again replaces its name and builder; a scene already built from
            // it keeps its old name.
            e.name = std::move(name);
            e.builder = std::move(builder);
            return;
        }
    registry_.push_back({buildIndex, std::move(name), std::move(builder)});
    // With the entries sorted, a name shared by two of them resolves to the lower build index in
    // BuildIndexOf.
    std::sort(registry_.begin(), registry_.end(),
              [](auto& a, auto& b) { return a.buildIndex < b.buildIndex; });
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (auto& e : registry_)
        if (e.name == name) return e.buildIndex;
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
    const Entry* e = FindEntry(buildIndex);
    return e ? e->name : std::string{};
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
    for (auto& e : registry_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

uint64_t SceneManager::CurrentFrame() const {
    Engine* engine = Engine::TryGet();
    return engine ? engine->time().frameCount : 0;
}

Scene* SceneManager::Build(const Entry& e) {
    loaded_.push_back(std::make_unique<Scene>(e.buildIndex, e.name));
    Scene* scene = loaded_.back().get();
    // The first scene becomes active. A later one with a builder takes that place while the
    // builder runs, then the earlier scene gets it back.
    if (!active_) active_ = scene;
    {
        // Objects wake after the whole scene is built, so Awake sees designer fields and sibling objects.
        ActivationBatch batch;
        if (e.builder) {
            Scene* previousActive = active_;
            active_ = scene;  // objects made without a parent land in the scene being built
            e.builder(*scene);
            if (previousActive && previousActive != scene &&
                GetSceneByBuildIndex(previousActive->buildIndex()))
                active_ = previousActive;
        }
        scene->loaded_ = true;
    }
    // Raised outside the batch's scope, so listeners run after the batch has ended.
    sceneLoaded.Invoke(scene);
    return scene;
}

Scene* SceneManager::LoadScene(int buildIndex) {
    if (Scene* s = GetSceneByBuildIndex(buildIndex)) return s;
    if (const Entry* e = FindEntry(buildIndex)) return Build(*e);
    // Index -1 needs no registration: it gives an empty scene, with no builder to run.
    if (buildIndex == -1) return Build(Entry{-1, "Untitled", {}});
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({true, buildIndex, op, CurrentFrame()});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) Log::Error("no scene named '" + std::string(name) + "'");
    // An unknown name still yields an operation. Unless INT32_MIN itself is registered,
    // ProcessPending finds no entry and completes it as failed.
    return LoadSceneAsync(index < 0 ? INT32_MIN : index);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({false, buildIndex, op, CurrentFrame()});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    // A loaded scene of this name wins over the registry, whose entry may have been renamed since
    // the load.
    if (Scene* s = GetSceneByName(name)) index = s->buildIndex();
    return UnloadSceneAsync(index < 0 ? INT32_MIN : index);
}

void SceneManager::ProcessPending() {
    if (pending_.empty()) return;
    uint64_t frame = CurrentFrame();
    std::vector<Pending> due;
    std::vector<Pending> later;
    // A request made in frame 10 is held back during frame 10 and is due from frame 11 on. The
    // queue is split before any work starts, so requests made by builders or listeners go into
    // pending_ without disturbing the loop below.
    for (auto& p : pending_) (p.frameAsked < frame ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    for (auto& p : due) {
        if (p.load) {
            const Entry* e = FindEntry(p.buildIndex);
            if (!e) {
                Log::Error("cannot load scene " + std::to_string(p.buildIndex) + ": it is not registered");
                p.op->Complete(true);
                continue;
            }
            Build(*e);
            p.op->Complete(false);
        } else {
            Scene* s = GetSceneByBuildIndex(p.buildIndex);
            if (!s) {
                p.op->Complete(true);
                continue;
            }
            Unload(s);
            p.op->Complete(false);
        }
    }
}

void SceneManager::Unload(Scene* scene) {
    // From here on SetActiveScene refuses this scene, though lookups still find it while its
    // objects are destroyed.
    scene->loaded_ = false;
    scene->DestroyAllObjects();
    // Saved now because the scene is already freed when sceneUnloaded passes the index on.
    int index = scene->buildIndex();
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [scene](auto& p) { return p.get() == scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded_.erase(it);
    // The scene has left loaded_ by now, so the fallback, the earliest loaded scene that remains,
    // cannot be the one being freed.
    if (active_ == scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
    owned.reset();
    sceneUnloaded.Invoke(index);
}

void SceneManager::UnloadAll() {
    // Queued requests are dropped without completing their operations. Scenes then go newest
    // first, so the one loaded first goes last.
    pending_.clear();
    while (!loaded_.empty()) Unload(loaded_.back().get());
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return loaded_[index].get();
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (auto& s : loaded_)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    active_ = scene;
    return true;
}

}  // namespace lw
