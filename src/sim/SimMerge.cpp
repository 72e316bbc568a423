/*
 * Joins the JSON reports of a run's shards back into one report. `ReadPiece` checks a shard on its
 * own and turns its JSON into a `Piece`; `JoinPieces` then checks that the pieces belong together
 * and fill each place from 1 to the shard count once, and lines their records up by shard,
 * whatever order the files came in. `Join` takes parsed JSON, `JoinFiles` reads from disk, and
 * `Main` is the command line on top. A failed check stops the work with a message for the user.
 */
#include "sim/SimMerge.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "engine/core/JsonDepth.h"
#include "sim/SimHtml.h"
#include "sim/SimJson.h"
#include "sim/SimReport.h"
#include "sim/Simulator.h"

namespace lw {

namespace {

std::string ShardName(int index, int count) {
    return "shard " + std::to_string(index) + "/" + std::to_string(count);
}

// `end` is one past the last level: 40 and 50 read "levels 40 to 49", 7 and 8 read "level 7".
std::string LevelsName(int first, int end) {
    return end - first == 1 ? "level " + std::to_string(first)
                            : "levels " + std::to_string(first) + " to " + std::to_string(end - 1);
}

// A shard's report, checked on its own.
struct Piece {
    std::string file;
    SimShard shard;
    int jobs = 1;
    double wallSeconds = 0;
    nlohmann::json economy;  // as written, to compare
    SimEconomyInputs economyInputs;
    std::vector<SimLevelResult> runs;
};

// The checks build on each other: document shape, shard section, economy, shard numbers, level
// range, then each record. On failure `out` can be half filled, and both callers then discard it.
bool ReadPiece(const SimShardReport& source, Piece& out, std::string& error) {
    const nlohmann::json& j = source.report;
    const std::string& file = source.file;
    out = Piece{};
    // Missing members are ruled out up front because `j` is const, and reading an absent key with
    // `[]` is undefined there.
    if (!j.is_object() || !j.contains("runs") || !j["runs"].is_array() || !j.contains("levels") ||
        !j.contains("seed") || !j.contains("policy")) {
        error = file + " is not a sim report";
        return false;
    }
    if (!j.contains("shard")) {
        error = file + " is the report of a whole run, not of a shard (those are made with --shard K/N)";
        return false;
    }
    out.file = file;
    try {
        const nlohmann::json& s = j.at("shard");
        if (!s.is_object()) throw std::invalid_argument("\"shard\" must be an object");
        out.shard.index = SimJsonField<int>(s, "index");
        out.shard.count = SimJsonField<int>(s, "count");
        out.shard.firstLevel = SimJsonField<int>(s, "first_level");
        out.shard.runLevels = SimJsonField<int>(s, "run_levels");
        out.shard.settings = s.at("settings");
        out.jobs = SimJsonField<int>(s, "jobs");
        out.economy = s.at("economy_inputs");
        out.wallSeconds = SimJsonField<double>(j, "wall_seconds");
        if (!out.shard.settings.is_object()) throw std::invalid_argument("\"settings\" must be an object");
        // Both results are thrown away: the calls prove the types while exceptions are still
        // caught. The seed read below and the `get` calls in `JoinPieces` run outside this `try`
        // and rely on it.
        SimJsonField<unsigned>(out.shard.settings, "seed");
        SimJsonField<std::string>(out.shard.settings, "policy");
    } catch (const std::exception& e) {
        error = file + ": its shard section is incomplete: " + e.what();
        return false;
    }
    if (!SimEconomyInputs::FromJson(out.economy, out.economyInputs, error)) {
        error = file + ": " + error;
        return false;
    }
    const SimShard& s = out.shard;
    // Has to come before `ShardRange` and the slots in `JoinPieces` use the numbers: 5/4 is
    // refused, and so is a run of 2 levels split into 3.
    if (s.count < 1 || s.index < 1 || s.index > s.count || s.runLevels < s.count) {
        error = file + " claims to be " + ShardName(s.index, s.count) + " of " + std::to_string(s.runLevels) +
                " levels, which no run has";
        return false;
    }
    // The range is worked out afresh from the shard's numbers, so a list of records that is too
    // short or too long is refused, as is a wrong first level.
    int first = 0, end = 0;
    Simulator::ShardRange(s.runLevels, s.index, s.count, first, end);
    const size_t records = j["runs"].size();
    if (s.firstLevel != first || records != static_cast<size_t>(end - first)) {
        error = file + ": " + ShardName(s.index, s.count) + " of " + std::to_string(s.runLevels) +
                " levels holds " + LevelsName(first, end) + ", but the file has " + std::to_string(records) +
                " level records from level " + std::to_string(s.firstLevel);
        return false;
    }
    const unsigned seed = SimJsonField<unsigned>(s.settings, "seed");
    for (size_t i = 0; i < records; ++i) {
        const int index = first + static_cast<int>(i);
        SimLevelResult r;
        std::string bad;
        if (!SimLevelResult::FromJson(j["runs"][i], r, bad)) {
            error = file + ": level " + std::to_string(index) + ": " + bad;
            return false;
        }
        // A level's seed follows from the run's seed and its place in the whole run. With `first`
        // at 40, the record at index 3 has to carry the seed of level 43.
        if (r.seed != Simulator::LevelSeed(seed, index)) {
            error = file + ": level " + std::to_string(index) + " was played with seed " +
                    std::to_string(r.seed) + ", not the run's " +
                    std::to_string(Simulator::LevelSeed(seed, index));
            return false;
        }
        out.runs.push_back(std::move(r));
    }
    return true;
}

// The first setting in which `a` and `b` differ, as "seed 4, not 3"; empty when they agree.
std::string SettingDifference(const nlohmann::json& a, const nlohmann::json& b) {
    // The first pass finds settings of `a` that `b` lacks or holds with another value, the second
    // those only `b` has. The library keeps object keys sorted, so the first difference is the
    // first by key name within its pass.
    for (const auto& [key, value] : a.items()) {
        const auto other = b.find(key);
        if (other == b.end()) return key + " " + value.dump() + ", which the other does not have";
        if (*other == value) continue;
        if (key == "assets_digest") return "other designer data (the files of its assets folder differ)";
        if (key == "save_digest") return "another save document (the file's content differs)";
        return key + " " + value.dump() + ", not " + other->dump();
    }
    for (const auto& [key, value] : b.items())
        if (!a.contains(key)) return "no " + key + " (the other has " + value.dump() + ")";
    return {};
}

constexpr const char* kNoShards = "no shard reports to join: name the JSON report of every shard of the run";

// Checks that the pieces make up one run and puts their records together (moving them out).
bool JoinPieces(std::vector<Piece>& pieces, SimReport& out, std::string& error) {
    // `pieces` must not be empty, which both callers check. `byIndex` holds pointers into it, so
    // the vector must not grow from here on.
    const Piece& head = pieces.front();
    const int count = head.shard.count;
    std::vector<Piece*> byIndex(static_cast<size_t>(count), nullptr);
    for (Piece& p : pieces) {
        const std::string& file = p.file;
        // Has to come before the slot lookup: `ReadPiece` only ensured that the index fits the
        // piece's own count, so it fits `byIndex` once the counts are equal.
        if (p.shard.count != count) {
            error = file + " is " + ShardName(p.shard.index, p.shard.count) + ", but " + head.file + " is " +
                    ShardName(head.shard.index, count) + ": they come from runs split differently";
            return false;
        }
        if (const std::string d = SettingDifference(p.shard.settings, head.shard.settings); !d.empty()) {
            error = file + " comes from another run than " + head.file + ": it was played with " + d;
            return false;
        }
        if (p.economy != head.economy) {
            error = file + " comes from another run than " + head.file +
                    ": it was played with other meta economy data";
            return false;
        }
        Piece*& slot = byIndex[static_cast<size_t>(p.shard.index - 1)];
        if (slot) {
            error = ShardName(p.shard.index, count) + " is given twice: " + slot->file + " and " + file;
            return false;
        }
        slot = &p;
    }
    // Gaps are all collected before failing, so one message lists each absent shard with its
    // levels. `missed++` yields zero just for the first gap, which gets no comma.
    std::string missing;
    int missed = 0;
    for (int k = 1; k <= count; ++k) {
        if (byIndex[static_cast<size_t>(k - 1)]) continue;
        int first = 0, end = 0;
        Simulator::ShardRange(head.shard.runLevels, k, count, first, end);
        missing += (missed++ ? ", " : "") + ShardName(k, count) + " (" + LevelsName(first, end) + ")";
    }
    if (missed) {
        error = (missed == 1 ? "a shard is missing: " : std::to_string(missed) + " shards are missing: ") +
                missing;
        return false;
    }

    // The result is built aside and moved into `out` at the end, so a refused join leaves the
    // caller's report alone.
    SimReport report;
    report.seed = head.shard.settings["seed"].get<unsigned>();
    report.policy = head.shard.settings["policy"].get<std::string>();
    report.economy = head.economyInputs;
    // Reset so that the sum holds the shards' jobs alone. Wall time is added up too, so for shards
    // that ran side by side it is more than the time that passed.
    report.jobs = 0;
    for (const Piece* p : byIndex) {
        report.jobs += p->jobs;
        report.wallSeconds += p->wallSeconds;
    }
    for (Piece* p : byIndex) {
        report.runs.insert(report.runs.end(), std::make_move_iterator(p->runs.begin()),
                           std::make_move_iterator(p->runs.end()));
        p->runs.clear();
    }
    out = std::move(report);
    return true;
}

}  // namespace

bool SimMerge::Join(const std::vector<SimShardReport>& shards, SimReport& out, std::string& error) {
    if (shards.empty()) {
        error = kNoShards;
        return false;
    }
    std::vector<Piece> pieces(shards.size());
    for (size_t i = 0; i < shards.size(); ++i)
        if (!ReadPiece(shards[i], pieces[i], error)) return false;
    return JoinPieces(pieces, out, error);
}

bool SimMerge::JoinFiles(const std::vector<std::string>& files, SimReport& out, std::string& error) {
    if (files.empty()) {
        error = kNoShards;
        return false;
    }
    // One file's JSON at a time: the records take far less room than the parsed text.
    std::vector<Piece> pieces;
    for (const std::string& file : files) {
        std::error_code ec;
        // Opening a folder as a stream can succeed on some systems, so it gets its own message.
        // With the error code a missing path does not throw; it counts as no folder and fails as
        // unreadable below.
        if (std::filesystem::is_directory(file, ec)) {
            error = file + " is a folder, not a sim report";
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            error = "cannot read " + file;
            return false;
        }
        // Checked on the raw text, so a file nested too deeply is refused before it is parsed.
        if (IsJsonTooDeep(text.view())) {
            error = file + " is not a sim report: it is " + JsonTooDeepMessage();
            return false;
        }
        // With exceptions off, broken JSON comes back as a discarded value instead of a throw.
        // `shard` ends with each round, which frees the parsed document.
        SimShardReport shard{file, nlohmann::json::parse(text.view(), nullptr, false)};
        if (shard.report.is_discarded()) {
            error = file + " is not a sim report: it is not JSON";
            return false;
        }
        pieces.emplace_back();
        if (!ReadPiece(shard, pieces.back(), error)) return false;
    }
    return JoinPieces(pieces, out, error);
}

// Returns 0 on success or help, 2 for wrong arguments and 1 when the join or the page fails.
// Errors go to the error stream, so standard output carries only the report or the requested help.
int SimMerge::Main(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool json = false;
    std::string html, error;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << Simulator::Usage();
            return 0;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--html") {
            if (i + 1 >= args.size()) {
                error = "--html needs a value";
                break;
            }
            // The next argument is taken as the file name even when it starts with a dash.
            html = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option \"" + a + "\"";
            break;
        } else {
            files.push_back(a);
        }
    }
    if (error.empty() && files.empty()) error = "merge needs the JSON report of every shard of the run";
    if (!error.empty()) {
        std::cerr << "loopwarden sim merge: " << error << "\n\n" << Simulator::Usage();
        return 2;
    }
    SimReport report;
    if (!JoinFiles(files, report, error)) {
        std::cerr << "loopwarden sim merge: " << error << "\n";
        return 1;
    }
    if (json)
        std::cout << report.ToJson().dump() << "\n";
    else
        std::cout << report.ToText();
    // The page comes after the printed report, so a failed write returns 1 although the report is
    // already out.
    if (!html.empty() && !SimHtml::Write(report, html, error)) {
        std::cerr << "loopwarden sim merge: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace lw
