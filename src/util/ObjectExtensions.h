#pragma once
// Activation, component and child helpers on a game object.
//
// The delayed activation operations are owned by the object itself: before each step they check that the
// object still exists and has stayed active in the hierarchy since the call. So a delayed SetInactive on an
// object that was deactivated or destroyed meanwhile does nothing (a later SetActive is not undone), and a
// delayed SetActive only completes on an object that is and stays active. Seconds are game time; 0 frames
// or less acts before the call returns, a wait in seconds always ends in a later frame.

#include "engine/core/GameObject.h"

namespace lw {

struct ObjectExtensions {
    ObjectExtensions() = delete;

    static void SetActive(GameObject* x);
    static void SetInactive(GameObject* x);
    static void SetActive(GameObject* x, float delay);
    static void SetActive(GameObject* x, double delay);
    static void SetActive(GameObject* x, int frames);
    static void SetInactive(GameObject* x, float delay);
    static void SetInactive(GameObject* x, double delay);
    static void SetInactive(GameObject* x, int frames);
    // SetActive(x, false) would silently mean "in 0 frames"; say SetActive(x) or SetInactive(x).
    static void SetActive(GameObject* x, bool) = delete;
    static void SetInactive(GameObject* x, bool) = delete;

    // The object's component of type T, added if it has none.
    template <class T>
    static T* GetOrAddComponent(GameObject* x) {
        if (!x) return nullptr;
        if (T* found = x->GetComponent<T>()) return found;
        return x->AddComponent<T>();
    }
    template <class T>
    static bool HasComponent(const GameObject* x) {
        return x && x->HasComponent<T>();
    }

    // Direct children only; grandchildren keep their own flags.
    static void SetChildrenActive(GameObject* go, bool active);
    static void SetChildrenActive(GameObject* go) { SetChildrenActive(go, true); }
    static void SetChildrenInctive(GameObject* go) { SetChildrenActive(go, false); }
    // Destroys every direct child now, also those whose siblings' callbacks change the child list.
    static void DestroyAllChildImmediate(GameObject* go);
};

}  // namespace lw
