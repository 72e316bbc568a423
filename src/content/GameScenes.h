#pragma once
// Which scenes the game has and how each is built: the main scene (index 0, kept loaded), the menu, and
// the tutorial and game levels that the level provider names.

#include <functional>
#include <memory>
#include <string>

namespace lw {

class AssetDatabase;
class KeyValueStore;
class Scene;
class SceneManager;

// Every asset type the game's files use.
void RegisterGameAssetTypes(AssetDatabase& db);

struct GameSceneConfig {
    std::shared_ptr<KeyValueStore> store;  // where the save system reads and writes
    std::string analyticsUrl;              // the ingestion address; empty: events stay on the device
    std::string analyticsKey;              // the product analytics API key (a setting, never in code)
    std::string settingsUrl;               // remote settings; empty: offline
    std::string probeUrl;                  // the connectivity probe; empty: offline
    bool qa = false;                       // the QA console shown from the start (--qa); F9 in any run
    std::function<void(Scene&)> mainExtra;  // what the main scene gets besides the game (a gallery's director)
};

// Registers the game's scenes; build index 0 is the main scene. Needs the assets loaded.
void RegisterGameScenes(SceneManager& scenes, const GameSceneConfig& config);

// The interface gallery (`loopwarden --demo ui`): every widget and a sample isometric map with tokens, as
// scene 0 instead of the game.
void RegisterGalleryScenes(SceneManager& scenes);

}  // namespace lw
