#pragma once
// A headless engine with the save system over an in-memory store (a fresh save), for tutorial tests.

#include <memory>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/FirebaseABHelper.h"
#include "services/MemoryKeyValueStore.h"

namespace lw::test {

class TutorialWorld {
public:
    TutorialWorld() {
        FirebaseABHelper::Reset();
        GameObject::Create("Save")->AddComponent<SaveLoadSystem>(store);
    }
    ~TutorialWorld() { FirebaseABHelper::Reset(); }
    FTUEData& ftue() { return SLS::Data().FTUE; }

    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    Engine engine;
};

}  // namespace lw::test
