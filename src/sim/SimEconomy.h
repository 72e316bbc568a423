#pragma once
// What the played levels are worth in the meta economy: the chest of each level (coins, crystals, energy,
// powers) and its experience, worked out from the loops it reached with the game's own reward rules, and
// what a starter player gets out of them: how many levels until the second location opens (a run reaches
// the last loop) and how many levels fit before the shop's first free chest is ready, when the player
// plays back to back whenever the energy allows (a level lasting the mean game time of the run).
// The levels' rewards do not make the simulated hero stronger: every level starts from the same save, so
// the figures are those of a player who keeps the starter powers.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "meta/EnergySettings.h"
#include "meta/LevelChestSettings.h"
#include "meta/PlayerLevelSettings.h"

namespace lw {

struct SimLevelResult;

// The designer data the figures come from (read from the run's assets).
struct SimEconomyInputs {
    bool loaded = false;
    int totalLoopCount = 10;
    EnergySettings energy;
    LevelChestSettings chest;
    PlayerLevelSettings level;
    double chestCookTime = 43200;
    int startEnergy = 150;  // a new game's

    // Every value the figures use, so a report can carry them (null when not loaded); FromJson reads
    // what ToJson wrote, false with a message on anything else.
    nlohmann::json ToJson() const;
    static bool FromJson(const nlohmann::json& j, SimEconomyInputs& out, std::string& error);
};

struct SimEconomy {
    double coins = 0, crystals = 0, energy = 0, powers = 0, experience = 0;  // per level, mean
    int levels = 0;
    int lastLoopLevels = 0;             // levels that reached the last loop
    int firstLastLoop = 0;              // the first such level in run order (1-based; 0: none)
    double levelsToSecondLocation = 0;  // expected, 1 / share (0: never in this run)
    int levelsBeforeFreeChest = 0;      // played back to back, energy permitting, in the chest's cooking time
    int levelsOnStartingEnergy = 0;     // of those, before the first wait for energy
    double playerLevelAfter = 1;  // the player level after levelsBeforeFreeChest levels of mean experience

    static SimEconomy Of(const std::vector<SimLevelResult>& runs, const SimEconomyInputs& in);
    nlohmann::json ToJson() const;
};

}  // namespace lw
