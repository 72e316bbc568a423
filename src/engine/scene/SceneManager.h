#pragma once
// Scenes are made by registered builder functions and addressed by build index or name. Index 0 is the
// main scene, loaded at start-up and kept. Other scenes are loaded next to it and unloaded again,
// asynchronously: a load or unload asked for in one frame is carried out at the start of a later frame,
// and its operation then reports done.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/signal/Signal.h"

namespace lw {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

// The progress of one asynchronous load or unload.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // Raised once when the operation completes; a listener added after completion runs at once.
    void OnCompleted(std::function<void()> fn);
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    void Complete(bool failed);
    bool done_ = false;
    bool failed_ = false;
    Signal<> completed_;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(registry_.size()); }
    int BuildIndexOf(std::string_view name) const;  // -1 when unknown
    std::string NameOf(int buildIndex) const;

    // Loads at once, replacing nothing (start-up uses it for the main scene).
    Scene* LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    // Loaded scenes in load order.
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByName(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return loaded_; }

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);

    // Raised after a scene's builder ran (its objects exist) and after a scene's objects were destroyed.
    Signal<Scene*> sceneLoaded;
    Signal<int> sceneUnloaded;

    // Carries out the loads and unloads asked for before this frame. Called by the engine.
    void ProcessPending();
    // Destroys every loaded scene (engine shutdown).
    void UnloadAll();

private:
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    struct Pending {
        bool load;
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        uint64_t frameAsked;
    };
    const Entry* FindEntry(int buildIndex) const;
    Scene* Build(const Entry& e);
    void Unload(Scene* scene);
    uint64_t CurrentFrame() const;

    std::vector<Entry> registry_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<Pending> pending_;
    Scene* active_ = nullptr;
};

}  // namespace lw
