#pragma once
// Plays levels headless with the built-in player (`loopwarden sim`). Every level runs in an engine of its
// own, booted from the same save document and seeded from the run's seed and the level's index, so a
// run with the same seed plays the same levels the same way, however many processes share the work.
//
// Several processes, not threads: the game keeps process-wide state (game-wide signals, singletons,
// asset caches), so two engines must never run side by side in one process. With more than one job the
// run forks worker processes; each takes the next unplayed level index from a shared counter, plays it
// and sends its record back as one JSON line through a pipe, and the parent puts the records in index
// order. A worker that dies is reported with the level it was playing.

#include <functional>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "sim/SimReport.h"

namespace lw {

struct SimOptions {
    int levels = 1;
    unsigned seed = 0;
    std::string saveFile;   // empty: the designer's starter save (assets/sim/StarterSave.save; not .json,
                            // which the asset loader would read as an asset)
    std::string assetsDir;  // empty: the project's assets folder
    double maxGameSeconds = 3600;  // a level still running after this much game time counts as unfinished
    PlayPolicy policy = PlayPolicy::Greedy;
    int jobs = 1;  // processes playing at once; 0: one per core; 1 plays in this process
    // With shards > 0, only the shard-th (from 1) of `shards` slices of the run's levels is played, the
    // same games the whole run plays there, and the report says so (SimReport::shard).
    int shard = 0;
    int shards = 0;
    // Plays with the motion only the eye needs switched on, as a window would (slower; the game is the
    // same, which is what it is for).
    bool seen = false;
    // Called in the process about to play level `index`, right before it (tests stand in a crash here).
    std::function<void(int index)> beforeLevel;
};

// A parsed `loopwarden sim` command line.
struct SimCommand {
    SimOptions options;
    bool help = false;
    bool json = false;
    std::string htmlFile;  // empty: no page
};

class Simulator {
public:
    // The seed of level `index` of a run seeded with `seed`.
    static unsigned LevelSeed(unsigned seed, int index);
    // The starter save that ships with the game.
    static std::string DefaultSaveFile(const std::string& assetsDir);
    // Processes a run uses when told to use one per core.
    static int DefaultJobs();
    // The meta economy's designer data from an assets folder (empty: the project's); not loaded when the
    // folder cannot be read.
    static SimEconomyInputs LoadEconomyInputs(const std::string& assetsDir);

    // The run's level indices [first, end) of shard `shard` (from 1) of `shards`: consecutive slices that
    // differ in size by one level at most; the whole run when shards is 0.
    static void ShardRange(int levels, int shard, int shards, int& first, int& end);

    // Plays options.levels levels (or its shard of them); on failure returns false with one message naming
    // the level.
    static bool Run(const SimOptions& options, SimReport& report, std::string& error);
    static bool RunLevel(const SimOptions& options, int index, SimLevelResult& result, std::string& error);

    // Reads the subcommand's arguments (jobs default to one per core); false with a message.
    static bool ParseArgs(const std::vector<std::string>& args, SimCommand& out, std::string& error);
    static std::string Usage();
    // `loopwarden sim ...` (and `loopwarden sim merge ...`, see SimMerge): parses, runs, prints (and writes
    // the page); returns the exit code: 0, 1 when the run or the page failed, 2 for a bad command line.
    static int Main(const std::vector<std::string>& args, const std::string& assetsDir);
};

}  // namespace lw
