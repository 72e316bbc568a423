#pragma once
// The game's experiment flags. Once per run the game controller calls SetupFirebase; the flags settle
// (fetched, or at their defaults when offline, throttled or failing) and OnABValueReady announces it.
// The first scene waits for that raise, because the flags pick the variant of the first-time-user
// experience.
//
// OnABValueReady may fire more than once in a run: offline first (the probe found no connection), then
// again when a fetch that was already under way succeeds after all. Listeners subscribe one-shot and act
// on the first raise; the fields always hold the last values written.
//
// Every raise reaches listeners on the main thread at the start of a frame, after the flag fields were
// written: the fetch finishes on a worker thread, and listeners load scenes.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/signal/Signal.h"
#include "services/HttpClient.h"

namespace lw {

class Component;
class KeyValueStore;
class RemoteConfigClient;
enum class FetchTaskOutcome;

class FirebaseABHelper {
public:
    struct Config {
        std::string flagsUrl;              // empty: offline, every flag stays at its default
        std::string probeUrl;              // empty: the probe reports no connection at once
        KeyValueStore* store = nullptr;    // keeps the installation id; must outlive the configuration
        std::shared_ptr<HttpClient> http;  // null: the real client
        // Wall time; tests shorten them, the game keeps the defaults.
        std::chrono::milliseconds probeTimeout{5000};
        std::chrono::milliseconds fetchTimeout = HttpClient::kDefaultTimeout;
    };

    static inline Signal<> OnABValueReady;
    // True once OnABValueReady has been raised in this run: components that wake later (in the menu) read
    // the settled flags at once instead of waiting for a raise that has already come.
    static inline bool settled = false;
    // Names OnABValueReady for tools and the driver ("FirebaseABHelper.OnABValueReady").
    static void RegisterSignals();

    // Flag values before any fetch. Never stored: every run starts from these and fetches again.
    static inline int autoPlacementFTUE = 0;  // 0 = plain, 1 = finger, 2 = auto placement in the FTUE
    static inline bool tutorialType2FTUE = false;
    static inline bool hideElementsFTUE = false;
    static inline bool buildUIType2 = false;
    static inline bool randomMap = false;
    static inline bool showAdventage = true;
    // The installation token, for the QA overlay only: it identifies the player's device, so it is never
    // written to the log. Empty when the token request failed.
    static inline std::string token;

    // The remote keys and their registered defaults.
    static constexpr const char* kPlacementTypeKey = "placement_type_ftue_value";
    static constexpr const char* kTutorialType2Key = "tutorial_type_2_ftue_enabled";
    static constexpr const char* kHideElementsKey = "hide_elements_ftue_enabled";
    static constexpr const char* kBuildUIType2Key = "build_ui_type_2_enabled";
    static constexpr const char* kRandomMapKey = "random_map_enabled";

    // Where the flags come from. Replaces any earlier configuration (and abandons its fetch). Without a
    // call, the game is offline.
    static void Configure(Config config);

    // Starts the whole sequence: token, dependency check, connectivity probe (a routine on `host`, so it
    // ends with it; the game controller passes itself), defaults, fetch. Main thread, with an engine.
    static void SetupFirebase(Component* host);

    // The client behind the flags (the QA overlay and tests look at it); null before Configure or
    // SetupFirebase.
    static RemoteConfigClient* remoteConfig();

    // Back to process start: no configuration, default flags, no listeners, nothing in flight (tests).
    static void Reset();

private:
    static void InitializeFirebase(Component* host);
    static void FetchDataAsync();
    // Main thread; `generation` tells a fetch of an earlier configuration from the current one.
    static void FetchComplete(uint64_t generation, FetchTaskOutcome outcome);
};

}  // namespace lw
