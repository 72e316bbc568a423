#pragma once
// `loopwarden sim merge FILE...`: joins the JSON reports of the shards of one run (`loopwarden sim
// --shard K/N`) into the report the whole run gives. The shards' per-level records are put back in the
// run's level order and every figure is worked out again from them, so rates, means, medians, spreads
// and the meta economy come out exactly as one process would have found them. Only the wall time
// differs: the merged report adds up the shards' wall times (and processes).
//
// The pieces must belong together: the same number of shards, the same settings (levels, seed, policy,
// the contents of the save and of the designer data, wherever they were kept; the time limit), the same
// meta economy data, every shard
// once, each holding the levels its index gives with the seeds the run gives them. Anything else is refused
// with a message naming the file.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lw {

struct SimReport;

// One shard's report as read, and where it came from (for messages).
struct SimShardReport {
    std::string file;
    nlohmann::json report;
};

class SimMerge {
public:
    // Joins the shards' reports, given in any order; false with a message.
    static bool Join(const std::vector<SimShardReport>& shards, SimReport& out, std::string& error);
    // Reads the files and joins them; false with a message naming the file.
    static bool JoinFiles(const std::vector<std::string>& files, SimReport& out, std::string& error);
    // `loopwarden sim merge ...` (the arguments after "merge"): returns the exit code: 0, 1 when the
    // shards cannot be joined or the page not written, 2 for a bad command line.
    static int Main(const std::vector<std::string>& args);
};

}  // namespace lw
