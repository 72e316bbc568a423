#pragma once
// A component is behaviour attached to a game object. The engine calls its hooks in a fixed order
// (docs/engine.md): Awake once the object is first active in the hierarchy, OnEnable, Start before the
// first Update, then Update and LateUpdate every frame, OnDisable when it stops running, OnDestroy once.
//
// Override the hooks in the public section of your class: the engine only queues Start, Update and
// LateUpdate for classes that override them, so idle components cost nothing per frame.

#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace lw {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // A disabled component gets no Start, Update or LateUpdate; its object stays as it is.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy: the component is running.
    bool isActiveAndEnabled() const { return running_; }

    // A component whose Update (or LateUpdate) has nothing to do for a while can leave the frame's list:
    // it then costs nothing per frame until it asks back, and comes back in the next frame's list.
    // Disabling and enabling keep what it asked. Safe to call from its own hooks.
    void SetUpdating(bool on) { SetResting(kUpdate, !on); }
    void SetLateUpdating(bool on) { SetResting(kLateUpdate, !on); }
    bool updating() const { return !(resting_ & kUpdate); }
    bool lateUpdating() const { return !(resting_ & kLateUpdate); }

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Object pool notifications: the object was handed out / taken back.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}

    enum Hook : uint8_t { kStart = 1, kUpdate = 2, kLateUpdate = 4 };

    // A tag of each concrete component type: a lookup of the type a component was added as needs no cast.
    template <class T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }

    // Which of the frame hooks T overrides (a hook that cannot be seen from here counts as overridden).
    template <class T>
    static constexpr uint8_t HooksOf() {
        uint8_t h = 0;
        if constexpr (requires { &T::Start; }) {
            if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= kStart;
        } else {
            h |= kStart;
        }
        if constexpr (requires { &T::Update; }) {
            if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kUpdate;
        } else {
            h |= kUpdate;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kLateUpdate;
        } else {
            h |= kLateUpdate;
        }
        return h;
    }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);

    void SetResting(uint8_t hook, bool rest);

    GameObject* gameObject_ = nullptr;
    const void* typeTag_ = nullptr;  // TypeTag of the type it was added as (AddComponent<T>), or null
    uint8_t hooks_ = kStart | kUpdate | kLateUpdate;
    uint8_t resting_ = 0;  // the frame hooks it asked to skip (SetUpdating, SetLateUpdating)
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;  // OnDestroy ran
    int updateIndex_ = -1;
    int lateUpdateIndex_ = -1;
};

}  // namespace lw
