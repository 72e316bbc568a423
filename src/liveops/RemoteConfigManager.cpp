/*
 * Turns service answers into setting values in three stages that share member state. Awake builds
 * the client and starts the probe, and OnProbe sets probed_, which gates the menu-load and timed
 * fetches. A fetch only starts a request; Update polls for its result and hands it to
 * ApplyRemoteSettings. That call copies the answer into current_, points applying_ at the copy,
 * and lets the Set overloads check and write one key at a time while filling kept_ and origins_.
 * Set and SetPair dereference applying_ unchecked, so they may run only inside that call.
 */
#include "liveops/RemoteConfigManager.h"

#include <cmath>

#include "build/EffectSettings.h"
#include "combat/StatsSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "game/GameC.h"
#include "map/PlayerLoopSettings.h"
#include "meta/EnergySettings.h"
#include "meta/LevelChestSettings.h"
#include "powers/LootGenerator.h"
#include "powers/PowerUpgradeSettings.h"
#include "services/ConnectivityProbe.h"
#include "services/RemoteSettingsKeys.h"

namespace lw {

namespace {

constexpr const char* kProbeTag = "RemoteConfigManager.Probe";

// The set is sorted, so the same names give the same log text: {b, a} becomes "a, b".
std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A double holds whole numbers exactly up to 2^53, far beyond the int limit tested in Set, so the
// conversion cannot hide an int out of range.
double AsNumber(const RemoteSettingValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    return std::get<double>(v);
}

}  // namespace

void RemoteConfigManager::Awake() {
    turnOff = false;
    // The first live instance keeps the registration; a later one works but is not returned by
    // registered().
    if (!instance_.get()) instance_ = Ref<RemoteConfigManager>(this);
    http_ = source.http ? source.http : MakeHttpClient();
    client_ = std::make_unique<RemoteSettingsClient>(
        RemoteSettingsClient::Options{source.settingsUrl, http_, source.store, source.fetchTimeout});
    GameC::onMenuLoad.Add(
        [this] {
            // A menu load before the probe has finished is skipped, because OnProbe makes the
            // first fetch or applies the kept answer itself.
            if (probed_) FetchRemoteConfiguration();
        },
        this);
    // The probe runs on the game controller, as the flags' probe does; it ends with it.
    Component* host = GameC::registered();
    // Without a game controller the routine runs on this component instead.
    if (!host) host = this;
    // The lambda captures nothing and takes all it needs as parameters, because parameters are
    // stored in the coroutine frame while captures would die with the lambda at the end of Awake.
    // Holding the shared http pointer there also keeps the client alive for the probe.
    auto probe = [](RemoteConfigManager* self, std::shared_ptr<HttpClient> http, std::string url,
                    std::chrono::milliseconds timeout, Ref<RemoteConfigManager> alive) -> Routine {
        ConnectivityProbe check(*http, std::move(url), timeout);
        co_await WaitUntil{[&check] { return check.IsDone(); }};
        // The host can outlive this component, so the Ref is tested before self is used.
        if (alive.get()) self->OnProbe(check.IsConnected());
    };
    Engine::Get().routines().Start(probe(this, http_, source.probeUrl, source.probeTimeout, Ref(this)), host,
                                   kProbeTag);
}

void RemoteConfigManager::OnDestroy() {
    // The menu-load handler holds a raw this, so it must be gone before the component is.
    GameC::onMenuLoad.RemoveByKey(this);
    if (instance_.get() == this) instance_.Reset();
}

void RemoteConfigManager::OnProbe(bool connected) {
    probed_ = true;
    // Stamped offline too, so the timed fetch counts from here: with refetchSeconds at 30 and a
    // probe ending at second 5, the next try comes at second 35.
    lastFetchAt_ = Engine::Get().time().unscaledTime;
    if (connected && !turnOff) {
        FetchRemoteConfiguration();
        return;
    }
    // Offline: the answer kept from an earlier run stands in for the service.
    ApplyRemoteSettings(client_->Cached("offline"));
}

// Every fetch, whatever asked for it, restarts the timed interval through lastFetchAt_. An
// inactive object or turnOff makes the call do nothing, and fetches_ then stays as it is.
void RemoteConfigManager::FetchRemoteConfiguration() {
    if (!gameObject().activeInHierarchy() || turnOff || !client_) return;
    client_->Fetch();
    ++fetches_;
    lastFetchAt_ = Engine::Get().time().unscaledTime;
}

void RemoteConfigManager::Update() {
    if (!client_) return;
    if (std::optional<RemoteSettingsResponse> response = client_->Poll()) {
        // A problem is logged and does not stop the apply, since the response may still carry kept
        // values; one of Default origin is dropped by ApplyRemoteSettings.
        if (!response->problem.empty()) Log::Info("remote settings: " + response->problem);
        ApplyRemoteSettings(*response);
    }
    // The fetching() test keeps the timer from starting a request on top of one still under way.
    if (refetchSeconds > 0 && probed_ && !client_->fetching() &&
        Engine::Get().time().unscaledTime - lastFetchAt_ >= refetchSeconds)
        FetchRemoteConfiguration();
}

// Reads the response itself, not the setting: a value that Set refused is still returned here, and
// a fraction is cut, 2.9 giving 2.
int RemoteConfigManager::Int(std::string_view name) const {
    if (!current_) return 0;
    auto it = current_->values.find(name);
    return it == current_->values.end() ? 0 : static_cast<int>(AsNumber(it->second));
}

float RemoteConfigManager::Float(std::string_view name) const {
    if (!current_) return 0;
    auto it = current_->values.find(name);
    return it == current_->values.end() ? 0.0f : static_cast<float>(AsNumber(it->second));
}

ConfigOrigin RemoteConfigManager::OriginOf(std::string_view key) const {
    auto it = origins_.find(key);
    return it == origins_.end() ? ConfigOrigin::Default : it->second;
}

// False has two meanings: the key is absent, which leaves no trace, or its value was refused,
// which adds the key to kept_ for the log. The target and its origin change only on success.
bool RemoteConfigManager::Set(std::string_view name, int& target) {
    auto it = applying_->values.find(name);
    if (it == applying_->values.end()) return false;
    const RemoteSettingKey* key = FindRemoteSettingKey(name);
    const double v = AsNumber(it->second);
    // A fraction for a whole-number setting, or a value too small for it, would break the game.
    if (!key || v != std::floor(v) || v < key->min || v > 2147483647.0) {
        kept_.emplace(name);
        return false;
    }
    target = static_cast<int>(v);
    origins_[std::string(name)] = applying_->origin;
    return true;
}

bool RemoteConfigManager::Set(std::string_view name, float& target) {
    auto it = applying_->values.find(name);
    if (it == applying_->values.end()) return false;
    const RemoteSettingKey* key = FindRemoteSettingKey(name);
    const double v = AsNumber(it->second);
    // NaN would pass both range comparisons, as each is false for it, hence the isfinite test.
    if (!key || !std::isfinite(v) || v < key->min || v > 1e9) {
        kept_.emplace(name);
        return false;
    }
    target = static_cast<float>(v);
    origins_[std::string(name)] = applying_->origin;
    return true;
}

void RemoteConfigManager::SetPair(std::string_view minKey, std::string_view maxKey, Vector2Int& pair) {
    // Read min first, then max; a pair that would end below its own minimum keeps both values.
    int lo = pair.x, hi = pair.y;
    // Set records the new origins at once, before the pair as a whole is known to be valid, so the
    // old ones are saved for the way back.
    const ConfigOrigin minBefore = OriginOf(minKey), maxBefore = OriginOf(maxKey);
    const bool hasMin = Set(minKey, lo), hasMax = Set(maxKey, hi);
    if (!hasMin && !hasMax) return;
    // A response may hold just one end, which is then checked against the current other end: with
    // a pair of (10, 20) and only a minimum of 30, lo is 30 and hi 20, so both stay.
    if (lo > hi) {
        origins_[std::string(minKey)] = minBefore;
        origins_[std::string(maxKey)] = maxBefore;
        kept_.emplace(minKey);
        kept_.emplace(maxKey);
        return;
    }
    pair = {lo, hi};
}

// The key is the prefix plus a fixed ending, as in "StatsWitch_MaxHp"; each must match the key
// table exactly or Set refuses it.
void RemoteConfigManager::ApplyStats(StatsSettings* stats, const std::string& charName) {
    if (!stats) return;
    Set(charName + "_MaxHp", stats->stats.maxHp);
    Set(charName + "_BaseAttackDamage", stats->stats.baseAttackDamage);
    Set(charName + "_RegenHp", stats->stats.regenHp);
}

void RemoteConfigManager::ApplyRemoteSettings(const RemoteSettingsResponse& res) {
    if (res.origin == ConfigOrigin::Default) return;
    // The copy outlives the call, so Int and Float can read it later; applying_ points into it and
    // is cleared before the call ends.
    current_ = res;
    applying_ = &*current_;
    kept_.clear();
    // Keys the client already refused start the list, so one log line covers both kinds.
    for (const std::string& name : res.refused) kept_.insert(name);

    std::set<std::string> unknown;
    for (const auto& [name, value] : res.values)
        if (!FindRemoteSettingKey(name)) unknown.insert(name);
    // Logged only when the set of unknown keys differs from the last response's, or each timed
    // fetch would repeat the line.
    if (!unknown.empty() && unknown != lastUnknown_)
        Log::Info("remote settings: ignored unknown keys " + Join(unknown));
    lastUnknown_ = unknown;

    if (EnergySettings* s = energySettings) {
        Set("Energy_MaxEnergy", s->maxEnergy);
        Set("Energy_EnergyPerPlay", s->energyPerPlay);
        Set("Energy_MinutesPerEnergy", s->minutesPerEnergy);
    }
    if (PowerUpgradeSettings* s = powerUpgradeSettings) {
        Set("PowerUpgrade_MaxLvl", s->maxLvl);
        Set("PowerUpgrade_CostPerLevel", s->costPerLevel);
        Set("PowerUpgrade_CostPerRareness", s->costPerRareness);
    }
    if (PlayerLoopSettings* s = playerLoopSettings) {
        Set("PlayerLoop_TotalLoopCount", s->totalLoopCount);
        Set("PlayerLoop_LoopMoveDelay", s->loopMoveDelay);
        Set("PlayerLoop_DelayPlayerUI", s->delayPlayerUI);
    }
    if (LevelChestSettings* s = chestRewardController) {
        SetPair("ChestReward_CoinMin", "ChestReward_CoinMax", s->coinMinMax);
        SetPair("ChestReward_CrystalMin", "ChestReward_CrystalMax", s->crystalMinMax);
        SetPair("ChestReward_EnergyMin", "ChestReward_EnergyMax", s->energyMinMax);
    }
    if (LootGenerator* s = lootGenerator) {
        Set("LootGenerator_BaseDamage", s->baseDamage);
        Set("LootGenerator_BaseHp", s->baseHp);
        Set("LootGenerator_BaseArmor", s->baseArmor);
        // Sent as a whole number, kept as a fraction: 7 becomes 7.0.
        int dodge = 0;
        // baseDodge is written only on success; otherwise the placeholder 0 would wipe the current
        // value.
        if (Set("LootGenerator_BaseDodge", dodge)) s->baseDodge = static_cast<float>(dodge);
        Set("LootGenerator_BaseRegen", s->baseRegen);
    }
    ApplyStats(playerStats, "StatsPlayer");
    // All assets in a list read the same keys, so every witch gets the same three values.
    for (StatsSettings* s : witchStats) ApplyStats(s, "StatsWitch");
    for (StatsSettings* s : golemStats) ApplyStats(s, "StatsGolem");
    for (StatsSettings* s : goblinStats) ApplyStats(s, "StatsGoblin");
    for (StatsSettings* s : banditStats) ApplyStats(s, "StatsBandit");
    for (StatsSettings* s : skeletonStats) ApplyStats(s, "StatsSkeleton");
    ApplyStats(slimeStats, "StatsSlime");
    ApplyStats(bossStats, "StatsBoss");
    if (EffectSettings* s = effectSettingsHeal) Set("EffectSettingsHeal_RegenHp", s->stats.regenHp);

    if (!kept_.empty()) Log::Info("remote settings: kept the current value of " + Join(kept_));
    // Cleared before the signal, whose handlers can already read the new settings, Int, Float and
    // OriginOf.
    applying_ = nullptr;
    onSettingsApplied.Invoke(res.origin);
}

}  // namespace lw
