#pragma once
// Plays levels headless with the built-in player (`loopwarden sim`). Every level runs in an engine of its
// own, booted from the same save document and seeded from the run's seed and the level's index, so a
// run with the same seed plays the same levels the same way.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lw {

struct SimOptions {
    int levels = 1;
    unsigned seed = 0;
    std::string saveFile;   // empty: the designer's starter save (assets/sim/StarterSave.save; not .json,
                            // which the asset loader would read as an asset)
    std::string assetsDir;  // empty: the project's assets folder
    double maxGameSeconds = 3600;  // a level still running after this much game time counts as unfinished
};

struct SimLevelResult {
    unsigned seed = 0;
    std::string scene;
    bool finished = false;  // the level reached its end
    bool won = false;
    int loops = 0;  // the loop reached (the first is 1)
    int fights = 0;
    int fightsWon = 0;
    uint64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    std::vector<int> fightTiles;  // road place of every fight, in order: what "the same fights" compares
};

struct SimReport {
    std::vector<SimLevelResult> runs;
    double wallSeconds = 0;
    nlohmann::json ToJson() const;
    std::string ToText() const;
};

class Simulator {
public:
    // The seed of level `index` of a run seeded with `seed`.
    static unsigned LevelSeed(unsigned seed, int index);
    // The starter save that ships with the game.
    static std::string DefaultSaveFile(const std::string& assetsDir);

    static bool Run(const SimOptions& options, SimReport& report, std::string& error);
    static bool RunLevel(const SimOptions& options, int index, SimLevelResult& result, std::string& error);

    // `loopwarden sim ...`: parses the subcommand's arguments, runs, prints; returns the exit code.
    static int Main(const std::vector<std::string>& args, const std::string& assetsDir);
};

}  // namespace lw
