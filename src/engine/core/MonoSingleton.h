#pragma once
// A component that exists once. It registers itself when it wakes; `inst()` returns the registered one,
// and when none is registered (or it was destroyed) searches the loaded scenes for the first active
// object that has a T, remembers it and warns "<T>was Null" — a lookup made before the registration.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Scene.h"

namespace lw {

template <class T>
class MonoSingleton : public Component {
public:
    static T* inst() {
        if (T* t = _instance.get()) return t;
        _instance = FindFirstActive();
        Log::Warning(TypeName<T>() + "was Null");
        return _instance.get();
    }
    // The registered instance without a search (null when none).
    static T* registered() { return _instance.get(); }

    // Derived classes that wake up themselves call MonoSingleton<T>::Awake() first.
    void Awake() override { _instance = Ref<T>(static_cast<T*>(this)); }

protected:
    static inline Ref<T> _instance;

private:
    static T* FindFirstActive() {
        Engine* engine = Engine::TryGet();
        if (!engine) return nullptr;
        T* found = nullptr;
        for (auto& scene : engine->scenes().loadedScenes()) {
            scene->ForEachObject([&](GameObject* go) {
                if (go->activeInHierarchy())
                    if (T* t = go->GetComponent<T>()) return found = t, false;
                return true;
            });
            if (found) break;
        }
        return found;
    }
};

}  // namespace lw
