#pragma once
// What `loopwarden sim` found: one record per played level, the figures drawn from all of them, and the
// report as text and as JSON (SimHtml draws the same figures as a page of charts). A record also travels
// as one JSON line from a worker process to the parent, so it reads back exactly what it wrote.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/SimEconomy.h"

namespace lw {

// An item the player took: its body slot (as the assets name it, "Head", "Weapon", ...) and rareness.
struct SimItem {
    std::string type;
    int rareness = 0;
    bool operator==(const SimItem&) const = default;
};

struct SimLevelResult {
    unsigned seed = 0;
    std::string scene;
    bool finished = false;  // the level reached its end
    bool stalled = false;   // game time stood still (a choice nobody could answer): stopped unfinished
    bool won = false;
    int loops = 0;  // the loop reached (the first is 1)
    int fights = 0;
    int fightsWon = 0;
    int damageTaken = 0;  // hit points the hero lost over the whole level
    uint64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    std::vector<int> fightTiles;      // road place of every fight, in order: what "the same fights" compares
    std::vector<std::string> builds;  // the player's buildings, template names, in the order placed
    std::vector<std::string> autoBuilds;  // the automatic builder's, likewise
    std::vector<SimItem> items;           // items the player took, in order
    int itemsOffered = 0;                 // items put before the player on the item choices

    // Without the wall time, which differs from run to run.
    nlohmann::json ToJson() const;
    // Reads what ToJson wrote (plus "wall_seconds" when present); false with a message on a bad record.
    static bool FromJson(const nlohmann::json& j, SimLevelResult& out, std::string& error);
};

// A name and how often it came up; lists of these are sorted by count, most first, then by name.
struct SimCount {
    std::string name;
    int count = 0;
};

// Min, max, mean and median of one figure over the levels.
struct SimSpread {
    double min = 0, max = 0, mean = 0, median = 0;
    static SimSpread Of(std::vector<double> values);
};

struct SimSummary {
    static constexpr int kRarenesses = 4;
    // "common", "rare", "epic", "legendary".
    static constexpr const char* kRarenessNames[kRarenesses] = {"common", "rare", "epic", "legendary"};

    int levels = 0;
    int wins = 0;
    int unfinished = 0;
    double winRate = 0;
    // Loop reached -> levels that got there, and how many of those were won.
    std::map<int, int> loopLevels;
    std::map<int, int> loopWins;
    int lastFinishedLoop = 0;  // the highest loop a finished level ended in (0: none finished)
    // Totals are 64-bit: a million levels take the hero's damage past two billion.
    int64_t fights = 0;
    int64_t fightsWon = 0;
    SimSpread fightsPerLevel;
    int64_t damageTotal = 0;
    SimSpread damage;             // per level
    std::vector<int> damageWon;   // per won level, in level order
    std::vector<int> damageLost;  // per level not won
    std::vector<SimCount> playerBuilds;
    std::vector<SimCount> autoBuilds;
    int64_t itemsTaken = 0;
    int64_t itemsOffered = 0;
    std::array<int, kRarenesses> itemsByRareness{};
    // Per body slot: items taken by rareness (a rareness out of 0..3 counts as the nearest end).
    std::map<std::string, std::array<int, kRarenesses>> itemsByType;
    double gameSeconds = 0;
    SimSpread gameSecondsPerLevel;
};

// Where a shard's levels sit in the whole run (`loopwarden sim --shard K/N`) and what the run was played
// with, so that `loopwarden sim merge` can tell whether its pieces belong together.
struct SimShard {
    int index = 1;       // K, from 1
    int count = 1;       // N
    int firstLevel = 0;  // the run's index of the shard's first level
    int runLevels = 0;   // levels of the whole run
    // What decides the games: levels, seed, policy, the fingerprints of the save and of the designer
    // data, the time limit.
    nlohmann::json settings;
    nlohmann::json files;  // where the save and the designer data were read (for people, not compared)
};

struct SimReport {
    std::vector<SimLevelResult> runs;  // in level index order
    std::string policy;                // the built-in player's way of choosing
    unsigned seed = 0;
    int jobs = 1;  // processes that played; not part of the JSON, which must not depend on it
    double wallSeconds = 0;
    SimEconomyInputs economy;  // the designer data of the meta economy figures
    // Set on a shard's report: its JSON then also holds "shard" (where it sits, the run's settings, the
    // processes and the economy inputs), which a whole run's report does not.
    std::optional<SimShard> shard;

    SimSummary Summarize() const;
    nlohmann::json ToJson() const;
    std::string ToText() const;
};

}  // namespace lw
