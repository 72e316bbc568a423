/*
 * Feeds the remote configuration manager scripted HTTP answers and checks which values reach the
 * game's settings objects. A fetch first probes the connection with HEAD, then asks for the
 * settings with GET, and accepted values are written straight into the objects the fixture owns.
 * When no usable answer comes, the last good one kept in the store is applied, and without one the
 * settings stay as they are. The origin reported for a key tells these cases apart. Tests set the
 * answer first, then boot or trigger a fetch, and run frames before they look.
 */
#include "liveops/RemoteConfigManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "build/EffectSettings.h"
#include "combat/StatsSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameC.h"
#include "map/PlayerLoopSettings.h"
#include "meta/EnergySettings.h"
#include "meta/LevelChestSettings.h"
#include "powers/LootGenerator.h"
#include "powers/PowerUpgradeSettings.h"
#include "services/HttpRequestTask.h"
#include "services/MemoryKeyValueStore.h"
#include "services/RemoteSettingsKeys.h"

namespace lw {
namespace {

using json = nlohmann::json;

// The probe (HEAD) and the settings (GET) as the test sets them; answers come at once.
class FakeServices : public HttpClient {
public:
    int probeStatus = 200;
    HttpResponse settings{200, R"({"values":{}})", ""};
    int settingsRequests = 0;

    HttpResponse Send(const HttpRequest& request, lw::stop_token) override {
        // A status of 0 stands for no connection and comes with an error text. Probes return
        // before the counter, so settingsRequests counts only requests for the settings
        // themselves.
        if (request.method == "HEAD") return HttpResponse{probeStatus, "", probeStatus ? "" : "offline"};
        ++settingsRequests;
        return settings;
    }
    std::unique_ptr<HttpRequestTask> Start(HttpRequest request) override {
        // The task is already finished when it is returned, so no thread or network is involved
        // and a few engine frames are enough to see the result.
        return HttpRequestTask::Finished(Send(request, {}));
    }
};

// Every key of the table with a value of its own: ints 100 + index, floats index + 0.5.
json AllKeys() {
    json values = json::object();
    int i = 0;
    for (const RemoteSettingKey& key : RemoteSettingKeys()) {
        // The index runs on over both kinds, so no two whole-number keys share a value, nor do two
        // of the others. At index 3 a whole-number key gets 103 and a float key 3.5, so a value
        // written to the wrong target of its kind is noticed.
        if (key.kind == RemoteSettingKind::Int)
            values[std::string(key.name)] = 100 + i;
        else
            values[std::string(key.name)] = i + 0.5;
        ++i;
    }
    return values;
}

int ValueOf(const json& values, const char* key) {
    // Throws if the key is not in the table, so a misspelt name fails the test instead of
    // comparing with zero.
    return values.at(key).get<int>();
}

class RemoteConfigManagerTest : public ::testing::Test {
protected:
    RemoteConfigManagerTest() {
        // Known starting values, different from those in the answers, let a test tell a setting
        // that was kept from one that was overwritten.
        loop.totalLoopCount = 10;
        loop.loopMoveDelay = 0.5f;
        loop.delayPlayerUI = 0.25f;
        loot.baseDodge = 0.1f;
        player.stats.maxHp = 300;
        for (auto& w : witches) w.stats.maxHp = 165;
        heal.stats.regenHp = 6;
    }

    RemoteConfigManager* Boot(int probeStatus = 200) {
        http->probeStatus = probeStatus;
        GameObject* go = GameObject::Create("GameC");
        go->SetActive(false);  // fields first: the manager starts its work as it wakes
        remote = go->AddComponent<RemoteConfigManager>();
        {
            RemoteConfigManager& r = *remote;
            // The manager gets the fake client here, so the two addresses are only labels and
            // nothing is contacted. The store pointer is the fixture's own, which lets a kept
            // answer outlast one manager and serve the next.
            r.source = {"http://127.0.0.1:1/settings", "http://127.0.0.1:1/probe", &store, http};
            r.energySettings = &energy;
            r.chestRewardController = &chest;
            r.powerUpgradeSettings = &upgrade;
            r.playerLoopSettings = &loop;
            r.lootGenerator = &loot;
            r.playerStats = &player;
            // Several witch types share one set of keys, so a single StatsWitch value has to reach
            // all three objects.
            for (auto& w : witches) r.witchStats.push_back(&w);
            r.golemStats = {&golem};
            r.goblinStats = {&goblin};
            r.banditStats = {&bandit};
            r.skeletonStats = {&skeleton};
            r.slimeStats = &slime;
            r.bossStats = &boss;
            r.effectSettingsHeal = &heal;
        }
        go->SetActive(true);
        // Waking starts the first fetch; these frames let the probe, the request and the writing
        // of values finish before the caller checks anything.
        engine.RunFrames(3);
        return remote;
    }
    // Wraps the values in the envelope the manager expects. It only sets the next answer; nothing
    // is applied until a fetch runs.
    void Answer(const json& values) { http->settings = {200, json{{"values", values}}.dump(), ""}; }

    Engine engine;
    MemoryKeyValueStore store;
    std::shared_ptr<FakeServices> http = std::make_shared<FakeServices>();
    EnergySettings energy;
    LevelChestSettings chest;
    PowerUpgradeSettings upgrade;
    PlayerLoopSettings loop;
    LootGenerator loot;
    StatsSettings player, golem, goblin, bandit, skeleton, slime, boss;
    StatsSettings witches[3];
    EffectSettings heal;
    RemoteConfigManager* remote = nullptr;
};

TEST_F(RemoteConfigManagerTest, ARemoteAnswerWithEveryKeyLandsInEveryTarget) {
    const json values = AllKeys();
    Answer(values);
    Boot();
    EXPECT_EQ(remote->fetchCount(), 1);
    EXPECT_EQ(energy.maxEnergy, ValueOf(values, "Energy_MaxEnergy"));
    EXPECT_EQ(energy.energyPerPlay, ValueOf(values, "Energy_EnergyPerPlay"));
    EXPECT_EQ(energy.minutesPerEnergy, ValueOf(values, "Energy_MinutesPerEnergy"));
    EXPECT_EQ(chest.coinMinMax.x, ValueOf(values, "ChestReward_CoinMin"));
    EXPECT_EQ(chest.coinMinMax.y, ValueOf(values, "ChestReward_CoinMax"));
    EXPECT_EQ(chest.crystalMinMax.y, ValueOf(values, "ChestReward_CrystalMax"));
    EXPECT_EQ(chest.energyMinMax.x, ValueOf(values, "ChestReward_EnergyMin"));
    EXPECT_EQ(upgrade.maxLvl, ValueOf(values, "PowerUpgrade_MaxLvl"));
    EXPECT_EQ(upgrade.costPerRareness, ValueOf(values, "PowerUpgrade_CostPerRareness"));
    EXPECT_EQ(loop.totalLoopCount, ValueOf(values, "PlayerLoop_TotalLoopCount"));
    EXPECT_FLOAT_EQ(loop.loopMoveDelay, values["PlayerLoop_LoopMoveDelay"].get<float>());
    EXPECT_FLOAT_EQ(loop.delayPlayerUI, values["PlayerLoop_DelayPlayerUI"].get<float>());
    EXPECT_EQ(loot.baseDamage, ValueOf(values, "LootGenerator_BaseDamage"));
    // The key is a whole number but the field is a float, so the value is converted before
    // comparing.
    EXPECT_FLOAT_EQ(loot.baseDodge, static_cast<float>(ValueOf(values, "LootGenerator_BaseDodge")));
    EXPECT_EQ(loot.baseRegen, ValueOf(values, "LootGenerator_BaseRegen"));
    EXPECT_EQ(player.stats.maxHp, ValueOf(values, "StatsPlayer_MaxHp"));
    EXPECT_EQ(player.stats.baseAttackDamage, ValueOf(values, "StatsPlayer_BaseAttackDamage"));
    EXPECT_EQ(player.stats.regenHp, ValueOf(values, "StatsPlayer_RegenHp"));
    for (const auto& w : witches) EXPECT_EQ(w.stats.maxHp, ValueOf(values, "StatsWitch_MaxHp"));
    const std::pair<StatsSettings*, const char*> kinds[] = {
        {&golem, "StatsGolem_RegenHp"},   {&goblin, "StatsGoblin_RegenHp"},
        {&bandit, "StatsBandit_RegenHp"}, {&skeleton, "StatsSkeleton_RegenHp"},
        {&slime, "StatsSlime_RegenHp"},   {&boss, "StatsBoss_RegenHp"}};
    for (const auto& [stats, key] : kinds) EXPECT_EQ(stats->stats.regenHp, ValueOf(values, key)) << key;
    EXPECT_EQ(heal.stats.regenHp, ValueOf(values, "EffectSettingsHeal_RegenHp"));
    // With the complete table in the answer, no key may be left at its default or cached origin.
    for (const RemoteSettingKey& key : RemoteSettingKeys())
        EXPECT_EQ(remote->OriginOf(key.name), ConfigOrigin::Remote) << key.name;
}

TEST_F(RemoteConfigManagerTest, AChestRangeUpsideDownKeepsBothEnds) {
    chest.coinMinMax = {10, 100};
    // The coin range would run from 500 down to 50, so both ends are refused together. Applying
    // just one would not do either: a minimum of 500 would stand above the present maximum of 100.
    Answer({{"ChestReward_CoinMin", 500}, {"ChestReward_CoinMax", 50}, {"ChestReward_CrystalMax", 9}});
    Boot();
    EXPECT_EQ(chest.coinMinMax.x, 10);
    EXPECT_EQ(chest.coinMinMax.y, 100);
    EXPECT_EQ(remote->OriginOf("ChestReward_CoinMin"), ConfigOrigin::Default);
    // An end that arrives alone is checked against the current value of the other end.
    EXPECT_EQ(chest.crystalMinMax.y, 9) << "one end alone is fine while it stays above the other";
}

TEST_F(RemoteConfigManagerTest, DodgeComesAsAWholeNumberAndBecomesAFraction) {
    Answer({{"LootGenerator_BaseDodge", 7}});
    Boot();
    // The number is stored as it comes, only changed in type: 7 becomes 7.0.
    EXPECT_FLOAT_EQ(loot.baseDodge, 7.0f);
}

TEST_F(RemoteConfigManagerTest, OfflineTheLastKeptAnswerStandsInAndWithoutOneNothingChanges) {
    Boot(/*probeStatus=*/0);
    EXPECT_EQ(remote->fetchCount(), 0);
    EXPECT_EQ(loop.totalLoopCount, 10);
    EXPECT_EQ(remote->OriginOf("PlayerLoop_TotalLoopCount"), ConfigOrigin::Default);
    // Removes this manager so that the next Boot acts as a new run, with the store still shared
    // between them.
    DestroyImmediate(&remote->gameObject());

    Answer({{"PlayerLoop_TotalLoopCount", 12}});
    Boot();  // online once: the answer is kept
    EXPECT_EQ(loop.totalLoopCount, 12);
    DestroyImmediate(&remote->gameObject());
    // The manager wrote 12 into an object that outlives it. Without this reset the check below
    // would pass even if no cached value were applied.
    loop.totalLoopCount = 10;  // a new run starts from the designer's values

    // A probe answered with 503 counts as a failed one just like no answer, so the kept 12 is used
    // and its origin is Cached, not Remote.
    Boot(/*probeStatus=*/503);
    EXPECT_EQ(loop.totalLoopCount, 12);
    EXPECT_EQ(remote->OriginOf("PlayerLoop_TotalLoopCount"), ConfigOrigin::Cached);
}

TEST_F(RemoteConfigManagerTest, BadValuesKeepTheCurrentSettingWithOneLogLine) {
    // Must exist before Boot, because the lines it counts are written while the first answer is
    // applied.
    LogCapture log;
    Answer({{"PlayerLoop_LoopMoveDelay", 2.0},
            {"PlayerLoop_TotalLoopCount", 0},        // too small: a level needs a loop
            {"StatsPlayer_MaxHp", "lots"},           // text
            {"StatsPlayer_RegenHp", true},           // a boolean
            {"StatsPlayer_BaseAttackDamage", 12.5},  // a fraction for a whole number
            {"Energy_MaxEnergyy", 5},                // a misspelt key
            {"Hidden_Cheat", 1}});
    Boot();
    // Values are judged one by one: this valid delay is applied although other keys in the same
    // answer are refused.
    EXPECT_FLOAT_EQ(loop.loopMoveDelay, 2.0f);
    EXPECT_EQ(loop.totalLoopCount, 10);
    EXPECT_FLOAT_EQ(loop.delayPlayerUI, 0.25f) << "a key the answer lacks keeps its value";
    EXPECT_EQ(player.stats.maxHp, 300);
    EXPECT_EQ(player.stats.regenHp, 0);
    EXPECT_EQ(player.stats.baseAttackDamage, StatsSettings{}.stats.baseAttackDamage);
    EXPECT_EQ(remote->OriginOf("PlayerLoop_TotalLoopCount"), ConfigOrigin::Default);
    // Unknown keys share one line and refused values another, each with its names in alphabetical
    // order rather than in the order of the answer above.
    EXPECT_EQ(log.Count("ignored unknown keys Energy_MaxEnergyy, Hidden_Cheat"), 1);
    EXPECT_EQ(log.Count("kept the current value of PlayerLoop_TotalLoopCount, StatsPlayer_BaseAttackDamage, "
                        "StatsPlayer_MaxHp, StatsPlayer_RegenHp"),
              1);
}

// One unusable answer and the label that names it when a check in the loop fails.
struct BrokenAnswer {
    const char* what;
    HttpResponse answer;
};

TEST_F(RemoteConfigManagerTest, AnAnswerThatIsNotASettingsAnswerFallsBackToTheKeptOne) {
    Answer({{"StatsBoss_MaxHp", 900}});
    Boot();
    // The good answer must have been applied first, since this is the one the cases below fall
    // back to.
    ASSERT_EQ(boss.stats.maxHp, 900);
    const BrokenAnswer cases[] = {
        {"not JSON", {200, "{\"values\":", ""}},
        {"no values", {200, R"({"settings":{"StatsBoss_MaxHp":1}})", ""}},
        {"values not an object", {200, R"({"values":[1,2]})", ""}},
        {"oversized", {200, "{\"values\":{\"StatsBoss_MaxHp\":" + std::string(70 * 1024, ' ') + "5}}", ""}},
        {"server error", {500, R"({"values":{"StatsBoss_MaxHp":1}})", ""}},
        {"no answer", {0, "", "timed out"}},
    };
    for (const BrokenAnswer& c : cases) {
        // Putting the setting back to 1 before each case makes the check meaningful: no answer
        // below carries 900, so that number can only come from the kept answer. It also shows that
        // a refused answer does not replace the kept one, as later cases still find it.
        boss.stats.maxHp = 1;  // what the designer data says in a fresh run
        http->settings = c.answer;
        remote->FetchRemoteConfiguration();
        engine.RunFrames(1);
        EXPECT_EQ(boss.stats.maxHp, 900) << c.what;
        EXPECT_EQ(remote->OriginOf("StatsBoss_MaxHp"), ConfigOrigin::Cached) << c.what;
    }
}

TEST_F(RemoteConfigManagerTest, LaterFetchesApplyNewValuesMidRunAtMenuLoadsAndOnTheTimer) {
    Answer({{"StatsGolem_MaxHp", 400}});
    Boot();
    remote->refetchSeconds = 2;
    ASSERT_EQ(golem.stats.maxHp, 400);
    // Changing the answer has no effect by itself; the menu signal triggers the second fetch and
    // one frame is enough to apply it.
    Answer({{"StatsGolem_MaxHp", 450}});
    GameC::onMenuLoad.Invoke();
    engine.RunFrames(1);
    EXPECT_EQ(golem.stats.maxHp, 450);
    Answer({{"StatsGolem_MaxHp", 500}});
    // The interval is 2 seconds. One second after the menu fetch the old value must still stand;
    // another 1.1 bring the total to about 2.1, and the timer asks again.
    engine.RunSeconds(1);
    EXPECT_EQ(golem.stats.maxHp, 450) << "not yet time to ask again";
    engine.RunSeconds(1.1);
    EXPECT_EQ(golem.stats.maxHp, 500);
    // One fetch each for the start, the menu load and the timer.
    EXPECT_EQ(remote->fetchCount(), 3);
}

TEST_F(RemoteConfigManagerTest, TurnedOffOrInactiveItNeverFetches) {
    Boot(/*probeStatus=*/0);
    remote->turnOff = true;
    remote->FetchRemoteConfiguration();
    // Cleared again so that the second call is not stopped by the switch but meets the inactive
    // object.
    remote->turnOff = false;
    remote->gameObject().SetActive(false);
    remote->FetchRemoteConfiguration();
    EXPECT_EQ(http->settingsRequests, 0);
}

}  // namespace
}  // namespace lw
