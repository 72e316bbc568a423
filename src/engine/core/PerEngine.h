#pragma once
// One instance of an engine subsystem (screen, input, rendering) for each live engine, made on first use
// and destroyed with its engine, after its scenes. Tests make a fresh engine each, so each test gets fresh
// subsystems. A thin name for Engine::Service<T>().

#include "engine/core/Engine.h"

namespace lw {

template <class T>
class PerEngine {
public:
    // The instance of the current engine, made now if it has none.
    static T& Get() { return Engine::Get().Service<T>(); }
    // The instance of the current engine, or null (no engine, or none made yet).
    static T* TryGet() {
        Engine* engine = Engine::TryGet();
        return engine ? engine->FindService<T>() : nullptr;
    }
};

}  // namespace lw
