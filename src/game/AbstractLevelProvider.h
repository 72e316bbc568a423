#pragma once
// Knows the menu and level scenes and loads and unloads them next to the main scene.

#include <span>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetValue.h"
#include "engine/signal/Signal.h"

namespace lw {

// When onLevelUnload is raised: as the unload starts, or once it has finished.
enum class UnloadEventType { OnUnloadBegin = 0, OnUnloaded = 1 };
inline constexpr AssetEnumName<UnloadEventType> kUnloadEventTypeNames[] = {
    {UnloadEventType::OnUnloadBegin, "OnUnloadBegin"}, {UnloadEventType::OnUnloaded, "OnUnloaded"}};
constexpr std::span<const AssetEnumName<UnloadEventType>> AssetEnumNames(UnloadEventType) {
    return kUnloadEventTypeNames;
}

class AbstractLevelProvider : public Asset {
public:
    UnloadEventType unloadEventType = UnloadEventType::OnUnloadBegin;
    int levelsCount = 0;  // SceneCount(), set when the asset is loaded

    virtual int SceneCount() const = 0;
    virtual void LoadLevel(Signal<int>& onLevelLoad) = 0;
    virtual void UnloadLevel(Signal<>& onLevelUnload) = 0;
    virtual void LoadGameLevel(int levelNumber, Signal<int>& callback) = 0;
    virtual void UnloadGameLevel(int sceneToUnload, Signal<>& callback) = 0;
};

}  // namespace lw
