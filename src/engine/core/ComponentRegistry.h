#pragma once
// The running components of one kind in the current engine, in the order they were enabled. Components
// add themselves in OnEnable and remove themselves in OnDisable, so systems (rendering, input, the camera
// rig) find what they need without searching the scenes.

#include <algorithm>
#include <vector>

#include "engine/core/PerEngine.h"

namespace lw {

template <class T>
class ComponentRegistry {
public:
    static std::vector<T*>& items() { return PerEngine<ComponentRegistry>::Get().items_; }
    static void Add(T* t) {
        auto& v = items();
        if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
    }
    static void Remove(T* t) { std::erase(items(), t); }

private:
    std::vector<T*> items_;
};

}  // namespace lw
