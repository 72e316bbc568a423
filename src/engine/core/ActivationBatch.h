#pragma once
// While a batch is open, objects that become active are not woken yet: Awake and OnEnable wait until the
// outermost batch closes, and then run object by object in the order the objects were made. Scene
// builders and prefab builders open one, so that a component's Awake sees its designer fields set and the
// other objects of the scene already there.

#include <vector>

#include "engine/core/Object.h"

namespace lw {

class GameObject;

class ActivationBatch {
public:
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

    static bool IsOpen();

private:
    friend class GameObject;
    static void Defer(GameObject* object);
};

}  // namespace lw
