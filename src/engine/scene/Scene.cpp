/*
 * Holds a scene's game objects and tears them down. Creation runs through Make, which hands
 * ownership to Adopt and then places the object as a root or under its parent. objects_ is storage
 * in no particular order, where each object knows its own slot, while roots_ keeps the order of
 * the roots, so path lookup and teardown go by roots_.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"

namespace lw {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
    DestroyAllObjects();
}

GameObject* Scene::Make(std::string name, Transform* parent, bool ui) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), this, ui));
    GameObject* go = owned.get();
    Adopt(std::move(owned));
    // A new object starts as a root even when it gets a parent, so it is already in roots_ when
    // SetParent runs.
    roots_.push_back(&go->transform());
    if (parent)
        go->transform().SetParent(parent, false);
    else
        go->UpdateActiveInHierarchy(true);
    return go;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    return Make(std::move(name), parent, false);
}

GameObject* Scene::CreateUIObject(std::string name, Transform* parent) {
    return Make(std::move(name), parent, true);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(&t->gameObject());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* t : roots_) {
        if (t->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return &t->gameObject();
        // Roots may share a name: if this one lacks the rest of the path, the next is tried.
        if (Transform* found = t->Find(path.substr(slash + 1))) return &found->gameObject();
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    size_t i = object->sceneIndex_;
    if (i >= objects_.size() || objects_[i].get() != object) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // The last object fills the gap, so removal shifts nothing: releasing slot 1 of 4 moves slot 3
    // there, and its stored index must follow.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    return out;
}

void Scene::DestroyAllObjects() {
    // In root order; OnDestroy may make or destroy roots, so go until none is left.
    for (int round = 0; !roots_.empty(); ++round) {
        if (round == 16) {
            Log::Error("scene '" + name_ +
                       "' keeps making objects while it is unloaded; freeing them as they are");
            break;
        }
        // A copy is walked because OnDestroy may change roots_ meanwhile; roots made now wait for
        // the next round.
        std::vector<Ref<GameObject>> batch;
        for (Transform* t : roots_) batch.emplace_back(&t->gameObject());
        for (auto& ref : batch) DestroyImmediate(ref.get());
    }
}

}  // namespace lw
