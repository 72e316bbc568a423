#pragma once
// The object helpers again, called on a component and acting on the component's object. The delayed
// activation operations are owned by that object, exactly as the ObjectExtensions forms are.

#include "engine/core/GameObject.h"
#include "util/ObjectExtensions.h"

namespace lw {

struct ComponentExtensions {
    ComponentExtensions() = delete;

    static void SetActive(Component* x) { ObjectExtensions::SetActive(ObjectOf(x)); }
    static void SetInactive(Component* x) { ObjectExtensions::SetInactive(ObjectOf(x)); }
    static void SetActive(Component* x, float delay) { ObjectExtensions::SetActive(ObjectOf(x), delay); }
    static void SetActive(Component* x, double delay) { ObjectExtensions::SetActive(ObjectOf(x), delay); }
    static void SetActive(Component* x, int frames) { ObjectExtensions::SetActive(ObjectOf(x), frames); }
    static void SetInactive(Component* x, float delay) { ObjectExtensions::SetInactive(ObjectOf(x), delay); }
    static void SetInactive(Component* x, double delay) { ObjectExtensions::SetInactive(ObjectOf(x), delay); }
    static void SetInactive(Component* x, int frames) { ObjectExtensions::SetInactive(ObjectOf(x), frames); }
    static void SetActive(Component* x, bool) = delete;
    static void SetInactive(Component* x, bool) = delete;

    template <class T>
    static T* GetOrAddComponent(Component* x) {
        return ObjectExtensions::GetOrAddComponent<T>(ObjectOf(x));
    }
    template <class T>
    static bool HasComponent(const Component* x) {
        return x && x->gameObject().HasComponent<T>();
    }
    // Adds a component of type T to the component's object.
    template <class T>
    static T* AddComponent(Component* x) {
        return x ? x->gameObject().AddComponent<T>() : nullptr;
    }

private:
    static GameObject* ObjectOf(Component* x) { return x ? &x->gameObject() : nullptr; }
};

}  // namespace lw
