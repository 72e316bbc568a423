#pragma once
// Remote balance values. At start it probes the network (on the game controller, 5 s at most); online it
// fetches the remote settings and writes the answer's values into the settings assets below, whenever
// the answer arrives (also in the middle of a level: whatever reads a value later sees the new one).
// Offline, or when the service does not answer, the last answer kept on the device is applied instead;
// with none, every setting keeps its designer value. The game then fetches again at every menu load and
// every `refetchSeconds` of play, so a designer's change on the service reaches a running game.
//
// Every value is checked against the key table (RemoteSettingsKeys): a key the game does not read is
// ignored with one log line, a value of the wrong kind or below its minimum keeps the current value, and a
// key the answer does not hold keeps the current value too. OriginOf tells, per key, where its value
// came from: Remote, Cached, or Default (the designer's).

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/signal/Signal.h"
#include "services/RemoteSettingsClient.h"

namespace lw {

class HttpClient;
class KeyValueStore;
struct EffectSettings;
struct EnergySettings;
struct LevelChestSettings;
struct LootGenerator;
struct PlayerLoopSettings;
struct PowerUpgradeSettings;
struct StatsSettings;

class RemoteConfigManager : public Component {
public:
    bool turnOff = false;  // suppresses the fetch; cleared at creation
    EnergySettings* energySettings = nullptr;
    PowerUpgradeSettings* powerUpgradeSettings = nullptr;
    PlayerLoopSettings* playerLoopSettings = nullptr;
    LootGenerator* lootGenerator = nullptr;
    // The level chest's reward ranges (the chest's controller reads them from its settings).
    LevelChestSettings* chestRewardController = nullptr;
    StatsSettings* playerStats = nullptr;
    std::vector<StatsSettings*> witchStats, golemStats, goblinStats, banditStats, skeletonStats;
    StatsSettings* slimeStats = nullptr;
    StatsSettings* bossStats = nullptr;
    EffectSettings* effectSettingsHeal = nullptr;

    // Where answers come from; set before the component wakes.
    struct Source {
        std::string settingsUrl;  // empty: offline
        std::string probeUrl;     // empty: the probe reports no connection at once
        KeyValueStore* store = nullptr;
        std::shared_ptr<HttpClient> http;  // null: the real client
        std::chrono::milliseconds probeTimeout{5000};
        std::chrono::milliseconds fetchTimeout{5000};
    };
    Source source;
    double refetchSeconds = 0;  // of unscaled time between fetches after the first; 0: no timed fetch

    // Raised after every applied response (remote or cached), so that what shows a setting can redraw.
    static inline Signal<ConfigOrigin> onSettingsApplied;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static RemoteConfigManager* registered() { return instance_.get(); }

    // The current response's value of `name` (0 when it has none).
    int Int(std::string_view name) const;
    float Float(std::string_view name) const;
    // Where the value of `key` now in its setting came from.
    ConfigOrigin OriginOf(std::string_view key) const;

    void FetchRemoteConfiguration();
    // Writes a response into the settings; a Default response changes nothing.
    void ApplyRemoteSettings(const RemoteSettingsResponse& res);

    bool fetching() const { return client_ && client_->fetching(); }
    int fetchCount() const { return fetches_; }

private:
    void OnProbe(bool connected);
    // Assigns `name`'s value to `target` when the response has a valid one; true when it did.
    bool Set(std::string_view name, int& target);
    bool Set(std::string_view name, float& target);
    void SetPair(std::string_view minKey, std::string_view maxKey, Vector2Int& pair);
    void ApplyStats(StatsSettings* stats, const std::string& charName);

    static inline Ref<RemoteConfigManager> instance_;
    std::unique_ptr<RemoteSettingsClient> client_;
    std::shared_ptr<HttpClient> http_;
    const RemoteSettingsResponse* applying_ = nullptr;
    std::map<std::string, ConfigOrigin, std::less<>> origins_;
    std::optional<RemoteSettingsResponse> current_;
    std::set<std::string> lastUnknown_;
    std::set<std::string> kept_;  // keys of this response that kept their value
    double lastFetchAt_ = 0;
    bool probed_ = false;
    int fetches_ = 0;
};

}  // namespace lw
