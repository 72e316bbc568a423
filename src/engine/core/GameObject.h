#pragma once
// A named node of a scene: a transform, a list of components, a tag and an active flag. Scenes own their
// objects; everything else refers to them through Ref<GameObject> or for the length of a call.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class Scene;
class Transform;
class RectTransform;

class GameObject final : public Object {
public:
    // Creates an object in the active scene, or under `parent` (and in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a RectTransform, for the interface.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    // The rectangle transform of an interface object, or null.
    RectTransform* rectTransform() const;
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer = 0;

    // Raised every time the object stops being active in the hierarchy; routines and deferred actions
    // bound to the object remember the value they started with and end when it changes.
    uint32_t activationEpoch() const { return activationEpoch_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->hooks_ = Component::HooksOf<T>();
        raw->typeTag_ = Component::TypeTag<T>();
        Attach(std::move(c));
        return raw;
    }

    // The first component (in the order they were added, the transform first) that is a T.
    template <class T>
    T* GetComponent() const {
        for (size_t i = FirstCandidate<T>(); i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (T* t = As<T>(c); t && !c->IsDestroying()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (size_t i = FirstCandidate<T>(); i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (T* t = As<T>(c); t && !c->IsDestroying()) out.push_back(t);
        }
        return out;
    }
    template <class T>
    bool HasComponent() const {
        return GetComponent<T>() != nullptr;
    }
    // Depth-first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so lookups can be cached (see CachedComponent).
    uint32_t componentsVersion() const { return componentsVersion_; }

private:
    // `c` as a T, or null: a component added as exactly T needs no cast; anything else (a base class, an
    // interface) goes through dynamic_cast.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            if (c->typeTag_ == Component::TypeTag<T>()) return static_cast<T*>(c);
        // A final type is always added as itself, so a component added by type tells it by its tag alone
        // (the interface's per-frame lookups of canvases, masks and layout elements cost no casts). The
        // transform is the one component not added by type.
        if constexpr (std::is_final_v<T>)
            if (c->typeTag_) return nullptr;
        return dynamic_cast<T*>(c);
    }
    // The transform comes first and is only ever a Transform or a RectTransform: a lookup of anything
    // that is not one of their bases starts after it instead of casting it.
    template <class T>
    static constexpr size_t FirstCandidate() {
        return std::is_base_of_v<T, RectTransform> ? 0 : 1;
    }

    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class ActivationBatch;
    GameObject(std::string name, Scene* scene, bool ui);

    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);
    void Attach(std::unique_ptr<Component> c);
    void TearDown();
    static void DestroyComponentNow(Component* c);
    void UpdateActiveInHierarchy(bool parentActive);
    void CollectActivationChanges(bool parentActive, std::vector<Ref<GameObject>>& changed);
    void ActivateComponents();
    void DeactivateComponents();

    Transform* transform_ = nullptr;  // also components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    size_t sceneIndex_ = 0;  // position in the scene's owner list
    std::string tag_ = "Untagged";
    uint32_t activationEpoch_ = 0;
    uint32_t componentsVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool tearingDown_ = false;
};

// A GetComponent<T> result remembered until the object's components change: for lookups made every frame.
template <class T>
class CachedComponent {
public:
    T* Get(const GameObject& go) {
        if (go.componentsVersion() != version_ || owner_ != &go) {
            owner_ = &go;
            version_ = go.componentsVersion();
            cached_ = go.GetComponent<T>();
        }
        return cached_.get();
    }

private:
    const GameObject* owner_ = nullptr;
    uint32_t version_ = 0;
    Ref<T> cached_;
};

// Destroys at the end of the frame (a game object with all its children and components).
void Destroy(Object* object);
// Destroys now; what was destroyed reads as null through every Ref at once.
void DestroyImmediate(Object* object);

}  // namespace lw

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace lw {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (size_t i = FirstCandidate<T>(); i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (T* t = As<T>(c); t && !c->IsDestroying()) out.push_back(t);
    }
    for (Transform* child : transform_->children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace lw
