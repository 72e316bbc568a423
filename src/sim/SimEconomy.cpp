/*
 * Turns the loops reached in played levels into mean rewards per level, then plays a starter's
 * time forward to see how far those means carry them. The averaging comes first, because the
 * timeline adds the mean chest energy after each level and the experience pass repeats the mean
 * experience once per level the timeline counted. The inputs make a round trip through JSON, and
 * only inputs marked loaded yield figures.
 */
#include "sim/SimEconomy.h"

#include <algorithm>

#include "engine/asset/AssetSchema.h"
#include "meta/ChestRewardController.h"
#include "meta/PlayerLevelReward.h"
#include "sim/SimJson.h"
#include "sim/SimReport.h"

namespace lw {

namespace {

template <class Settings>
nlohmann::json SettingsJson(const Settings& settings) {
    // Goes through text, so the schema's JSON and the report's need to share only the syntax;
    // ReadSettings does the same in reverse.
    return nlohmann::json::parse(AssetSchema<Settings>::Of().Write(settings).dump());
}

template <class Settings>
bool ReadSettings(const nlohmann::json& j, const char* key, Settings& out, std::string& error) {
    AssetContext ctx("the report's economy inputs", key);
    const auto it = j.find(key);
    if (it == j.end() || !it->is_object()) {
        error = std::string("the economy inputs have no \"") + key + "\"";
        return false;
    }
    if (!AssetSchema<Settings>::Of().Read(AssetJson::parse(it->dump()), out, ctx)) {
        error = ctx.error();
        return false;
    }
    return true;
}

}  // namespace

nlohmann::json SimEconomyInputs::ToJson() const {
    if (!loaded) return nullptr;
    return {{"total_loop_count", totalLoopCount}, {"energy", SettingsJson(energy)},
            {"chest", SettingsJson(chest)},       {"level", SettingsJson(level)},
            {"chest_cook_time", chestCookTime},   {"start_energy", startEnergy}};
}

bool SimEconomyInputs::FromJson(const nlohmann::json& j, SimEconomyInputs& out, std::string& error) {
    // Resetting first means a failure leaves loaded false, even with some fields already filled
    // in. Null succeeds in that same state, and Of then returns its defaults.
    out = SimEconomyInputs{};
    if (j.is_null()) return true;
    if (!j.is_object()) {
        error = "the economy inputs are not an object";
        return false;
    }
    try {
        out.totalLoopCount = SimJsonField<int>(j, "total_loop_count");
        out.chestCookTime = SimJsonField<double>(j, "chest_cook_time");
        out.startEnergy = SimJsonField<int>(j, "start_energy");
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the economy inputs are incomplete: ") + e.what();
        return false;
    } catch (const std::invalid_argument& e) {
        error = std::string("the economy inputs are wrong: ") + e.what();
        return false;
    }
    // The ranges the designer data allows.
    if (out.totalLoopCount < 1 || out.chestCookTime < 1 || out.chestCookTime > 1e8) {
        error = "the economy inputs are wrong: a level needs at least one loop and the chest 1 s to 1e8 s";
        return false;
    }
    if (!ReadSettings(j, "energy", out.energy, error) || !ReadSettings(j, "chest", out.chest, error) ||
        !ReadSettings(j, "level", out.level, error))
        return false;
    out.loaded = true;
    return true;
}

SimEconomy SimEconomy::Of(const std::vector<SimLevelResult>& runs, const SimEconomyInputs& in) {
    SimEconomy e;
    if (!in.loaded || runs.empty()) return e;
    const int total = in.totalLoopCount;
    double seconds = 0;
    for (const SimLevelResult& r : runs) {
        ++e.levels;
        // With 10 loops in total, reaching loop 10 counts as 9 completed here, yet passes the
        // last-loop test below.
        const int loops = std::max(0, r.loops - 1);  // loops completed: what the chest counts
        const float multi = ChestRewardController::Multiplier(loops, total, in.chest.lvlMulti);
        e.coins +=
            std::max(0, ChestRewardController::CurrencyAmount(loops, total, in.chest.coinMinMax, multi));
        e.crystals +=
            std::max(0, ChestRewardController::CurrencyAmount(loops, total, in.chest.crystalMinMax, multi));
        e.energy +=
            std::max(0, ChestRewardController::CurrencyAmount(loops, total, in.chest.energyMinMax, multi));
        // Each threshold met adds one power: with thresholds 3 and 6, 7 completed loops give 2.
        for (int threshold : in.chest.addPowerAfter) e.powers += loops >= threshold;
        e.experience += PlayerLevelReward::RunExperience(loops, total, in.level.xpPerRun);
        if (r.loops >= total || r.won) {
            ++e.lastLoopLevels;
            if (!e.firstLastLoop) e.firstLastLoop = e.levels;
        }
        seconds += r.gameSeconds;
    }
    const double n = e.levels;
    e.coins /= n, e.crystals /= n, e.energy /= n, e.powers /= n, e.experience /= n;
    // With 4 of 20 levels reaching the last loop, this is 5.
    e.levelsToSecondLocation = e.lastLoopLevels ? n / e.lastLoopLevels : 0;

    // Back to back from a new game: a level takes the mean game time (and a few seconds in the menu);
    // below the cap a unit comes back every period of wall time.
    const double levelTime = seconds / n + 5;
    const double period = in.energy.minutesPerEnergy * 60.0;
    const int perPlay = std::max(1, in.energy.energyPerPlay);
    double t = 0, sinceStep = 0, energy = in.startEnergy;
    bool waited = false;
    // Moves the clock and pays out whole periods, carrying the rest over: with a 300 s period and
    // 200 s already counted, 450 s more gives 2 units and leaves 50 s. At the cap no time builds
    // up, and a period of zero or less means no refill, which also keeps the loop below from
    // running forever.
    auto pass = [&](double dt) {
        t += dt;
        if (energy >= in.energy.maxEnergy || period <= 0) {
            sinceStep = 0;
            return;
        }
        sinceStep += dt;
        while (sinceStep >= period && energy < in.energy.maxEnergy) energy += 1, sinceStep -= period;
        if (energy >= in.energy.maxEnergy) sinceStep = 0;
    };
    // A level that starts before the chest is ready counts even if it ends later. The level limit
    // bounds the loop when play is never short of energy.
    while (t < in.chestCookTime && e.levelsBeforeFreeChest < 100000) {
        if (energy >= perPlay) {
            const bool wasFull = energy >= in.energy.maxEnergy;
            energy -= perPlay;
            // Chest energy can fill the bar while part of a period is still counted, so the refill
            // timer restarts when play takes it below the cap.
            if (wasFull && energy < in.energy.maxEnergy) sinceStep = 0;
            pass(levelTime);
            // Added after the level's time has passed and not clamped, so energy may exceed the
            // cap; pass then refills nothing until it drops below.
            energy += e.energy;
            ++e.levelsBeforeFreeChest;
            if (!waited) ++e.levelsOnStartingEnergy;
        } else {
            // Without a refill the missing energy would never come, so waiting could not end.
            if (period <= 0) break;
            waited = true;
            // Waits for the next unit at most, or just past the chest's time; the tiny extra makes
            // sure the loop condition turns false despite rounding.
            pass(std::min(period - sinceStep, in.chestCookTime - t + 1e-6));
        }
    }
    int level = 1;
    float xp = 0;
    for (int i = 0; i < e.levelsBeforeFreeChest; ++i) {
        // The mean experience is divided by the current level, so progress slows: 0.6 per level
        // adds 0.6 at level 1 but 0.2 at level 3.
        const auto r =
            PlayerLevelReward::Apply(level, xp, static_cast<float>(e.experience) / static_cast<float>(level));
        level = r.level, xp = r.xp;
    }
    e.playerLevelAfter = level + xp;
    return e;
}

nlohmann::json SimEconomy::ToJson() const {
    return {{"coins_per_level", coins},
            {"crystals_per_level", crystals},
            {"energy_per_level", energy},
            {"powers_per_level", powers},
            {"experience_per_level", experience},
            {"last_loop_levels", lastLoopLevels},
            {"first_last_loop_level", firstLastLoop},
            {"levels_to_second_location", levelsToSecondLocation},
            {"levels_before_free_chest", levelsBeforeFreeChest},
            {"levels_on_starting_energy", levelsOnStartingEnergy},
            {"player_level_at_free_chest", playerLevelAfter}};
}

}  // namespace lw
