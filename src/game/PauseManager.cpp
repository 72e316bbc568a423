/*
 * Walks the objects of the loaded scenes and keeps each IPauseable component in one static list,
 * which Pause and Resume then go through in the order it was filled.
 */
#include "game/PauseManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

namespace lw {

void PauseManager::Start() {
    pauseables.clear();
    for (auto& scene : Engine::Get().scenes().loadedScenes()) {
        scene->ForEachObject([](GameObject* go) {
            for (auto& c : go->components())
                if (auto* p = dynamic_cast<IPauseable*>(c.get()))
                    pauseables.push_back({Ref<Component>(c.get()), p});
            return true;
        });
    }
}

void PauseManager::OnDestroy() {
    pauseables.clear();
}

void PauseManager::Pause() {
    // Indexing with a fresh size each turn keeps the loop valid if a callback adds entries.
    for (size_t i = 0; i < pauseables.size(); ++i)
        if (pauseables[i].owner) pauseables[i].pauseable->Pause();
}

void PauseManager::Resume() {
    for (size_t i = 0; i < pauseables.size(); ++i)
        if (pauseables[i].owner) pauseables[i].pauseable->Resume();
}

int PauseManager::pauseableCount() {
    return static_cast<int>(pauseables.size());
}

}  // namespace lw
