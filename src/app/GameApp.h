#pragma once
// The program around the game: it opens the store, loads the designer data, starts the engine with the
// game's scenes and runs it headless, under the driver, or (through the platform layer) in a window.

#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace lw {

class AssetDatabase;
class AudioRecording;
class AutoPlayer;
class Driver;
class Engine;
class KeyValueStore;
class ManualClock;

class GameApp {
public:
    GameApp();
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Prepares everything up to the main scene. On failure returns false with one clear message.
    bool Boot(const AppOptions& options, std::string& error);

    // Runs `frames` frames at the fixed step (or until the game quits) and quits as the application does.
    int RunHeadless(int frames);
    // Serves the driver protocol on standard input and output.
    int RunDrive();
    // The driver of this run with every state and find field, for a host that hands it command lines
    // itself (the browser page's tests). `screenshot` writes a PNG of what is shown (null: none).
    std::unique_ptr<Driver> MakeDriver(std::function<bool(const std::string&, std::string&)> screenshot = {});
    // Quits as the application does: quit-time writes happen.
    void Quit();

    Engine& engine() { return *engine_; }
    // The built-in player of this run (made on first use, off until switched on).
    AutoPlayer& autoPlayer();
    KeyValueStore& store() { return *store_; }
    const AppOptions& options() const { return options_; }

    // Where the designer data is: --assets, or the project's assets folder.
    static std::string DefaultAssetsDir();

private:
    bool OpenStore(std::string& error);
    // A save file given without a data folder plays in memory: the player's real save stays untouched.
    bool keepsRealSaveAside() const;
    bool LoadAssets(std::string& error);

    AppOptions options_;
    std::shared_ptr<KeyValueStore> store_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<ManualClock> manualClock_;
    std::unique_ptr<AutoPlayer> autoPlayer_;
    std::unique_ptr<AudioRecording> recording_;  // --record-audio
};

}  // namespace lw
