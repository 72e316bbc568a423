#pragma once
// A loaded scene: it owns its game objects. Root objects keep their order (the sibling order of roots).

#include <memory>
#include <string>
#include <vector>

namespace lw {

class GameObject;
class Transform;

class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // True once its builder has run and until its unload begins.
    bool isLoaded() const { return loaded_; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

    const std::vector<Transform*>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int objectCount() const { return static_cast<int>(objects_.size()); }
    // An object by path of names from a root: "Canvas/PlayButton".
    GameObject* Find(std::string_view path) const;

    // Walks every object depth-first in hierarchy order; stop by returning false.
    template <class F>
    void ForEachObject(F&& visit) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;

    GameObject* Make(std::string name, Transform* parent, bool ui);
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void DestroyAllObjects();

    int buildIndex_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

}  // namespace lw

#include "engine/core/GameObject.h"

namespace lw {

namespace detail {
template <class F>
bool VisitTree(Transform* t, F& visit) {
    if (!visit(&t->gameObject())) return false;
    for (size_t i = 0; i < t->children().size(); ++i)
        if (!VisitTree(t->children()[i], visit)) return false;
    return true;
}
}  // namespace detail

template <class F>
void Scene::ForEachObject(F&& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!detail::VisitTree(roots_[i], visit)) return;
}

}  // namespace lw
