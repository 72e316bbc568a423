/*
 * Exercises the level simulator in three ways: by calling it in this process, by feeding its
 * report, page and merge code with hand-made or freshly played reports, and by starting the built
 * program through a shell. The recurring method is to get one run by two routes (one process or
 * several, whole or in shards, with or without the eye's motion), turn both into JSON, drop the
 * wall-time keys and demand equality. Two fixtures keep their played runs in function-local
 * statics, filled by the first caller and reused by later tests of the same process. Refusals are
 * checked against the error text, so the wording of the messages is pinned here too.
 */
#include <signal.h>
#include <unistd.h>
#include "BuildPaths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/TempDir.h"
#include "sim/SimHtml.h"
#include "sim/SimMerge.h"
#include "sim/Simulator.h"

namespace lw {
namespace {

// The report without what depends on the machine: wall time and its ratio.
nlohmann::json WithoutWallTime(nlohmann::json j) {
    // The argument is a copy, so the caller's report keeps both keys. Erasing an absent key does
    // nothing, but nlohmann throws if the value is not an object, as with a discarded parse
    // result. Top-level keys alone are removed: a time written into the per-level records would
    // make the comparisons fail.
    j.erase("wall_seconds");
    j.erase("realtime_x");
    return j;
}

// Runs the loopwarden program with `args`; returns its exit code and fills `output` with what it printed.
int RunProgram(const std::string& args, std::string& output, bool withStderr) {
    // The program's path is quoted, but `args` goes to the shell as it is. Callers can therefore
    // add a redirection of their own, and have to quote paths themselves.
    const std::string command =
        "'" + lw::test::LoopwardenExe() + "' " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    output.clear();
    // Appends by byte count, so a zero byte in the output does not cut it short. A count of 0 ends
    // the loop, at the end of the output or on a read error.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not an exit code. The -1 for an abnormal end equals the one
    // for a failed popen and cannot match the codes 0, 1 and 2 the tests expect; a program the
    // shell cannot find shows up as 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be read gives an empty text, not an error. TagProblem finds nothing wrong
// with an empty page, so it is FigureCell, answering "(missing)", that notices an absent one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks that every element of an XHTML text is closed in order; returns the first problem, or "".
std::string TagProblem(const std::string& page) {
    // Names of the elements still open, the innermost last. A closing tag has to match the last
    // one.
    std::vector<std::string> open;
    for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
        if (page.compare(at, 2, "<!") == 0) continue;  // doctype
        const size_t end = page.find('>', at);
        if (end == std::string::npos) return "a tag is not closed at " + std::to_string(at);
        std::string tag = page.substr(at + 1, end - at - 1);
        // The tag was cut at the first '>', so a '<' within it means a name or value was written
        // unescaped, or the tag before it lost its '>'.
        if (tag.find('<') != std::string::npos) return "a raw '<' inside a tag at " + std::to_string(at);
        // A self-closed element never goes on the stack, as no closing tag will follow it.
        if (!tag.empty() && tag.back() == '/') continue;  // <rect ... />
        const bool closing = !tag.empty() && tag[0] == '/';
        std::string name = tag.substr(closing ? 1 : 0);
        // Cuts off the attributes: from "rect x=1" it keeps "rect". Without white space
        // find_first_of gives npos, and substr then keeps the whole name.
        name = name.substr(0, name.find_first_of(" \t\n"));
        if (name.empty()) return "an empty tag at " + std::to_string(at);
        if (!closing) {
            open.push_back(name);
        } else {
            // The empty check has to come first, since back() on an empty vector is undefined. For
            // b opened, i opened, then b closed, the stack is {b, i} and the answer is "</b>
            // closes <i>".
            if (open.empty() || open.back() != name)
                return "</" + name + "> closes <" + (open.empty() ? std::string("nothing") : open.back()) +
                       ">";
            open.pop_back();
        }
    }
    if (!open.empty()) return "<" + open.back() + "> is never closed";
    // Every '&' starts an entity.
    static const std::regex bareAmp("&(?!(amp|lt|gt|quot|#39);)");
    // The lookahead accepts just the five entities listed, so "&amp;" passes while "& " and
    // "&nbsp;" are reported. The whole page is searched, attribute values included.
    if (std::regex_search(page, bareAmp)) return "a bare '&'";
    return "";
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". `part` must not be empty,
// because the search would then never move forward.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The text of the figures table's cell for `key`.
std::string FigureCell(const std::string& page, const std::string& key) {
    // The marker ends with the tag's '>', so data-key has to be the last attribute of the cell.
    const std::string marker = "data-key=\"" + key + "\">";
    const size_t at = page.find(marker);
    if (at == std::string::npos) return "(missing)";
    const size_t from = at + marker.size();
    // Takes the text up to the next '<', entities left undecoded. A cell with markup inside would
    // be cut at its first inner tag.
    return page.substr(from, page.find('<', from) - from);
}

// Six levels of seed 3 with every policy, played by three worker processes and by this process alone.
class SimulatorJobsTest : public ::testing::Test {
protected:
    static constexpr int kLevels = 6;
    static constexpr unsigned kSeed = 3;

    struct Runs {
        SimReport alone, shared;
    };
    // Plays both runs on the first call for a policy and returns the stored pair afterwards, so
    // the tests can run in any order or alone. EXPECT is used because ASSERT needs a function
    // returning void; a failed run is therefore stored as well. References stay valid when the
    // other policy is added, since std::map does not move its elements.
    static const Runs& Played(PlayPolicy policy) {
        static std::map<PlayPolicy, Runs> runs;
        auto it = runs.find(policy);
        if (it != runs.end()) return it->second;
        Runs r;
        SimOptions options;
        options.levels = kLevels;
        options.seed = kSeed;
        options.policy = policy;
        std::string error;
        options.jobs = 1;
        EXPECT_TRUE(Simulator::Run(options, r.alone, error)) << error;
        // `jobs` is the one option changed between the two runs, so a difference in the reports
        // comes from sharing out the work.
        options.jobs = 3;
        EXPECT_TRUE(Simulator::Run(options, r.shared, error)) << error;
        return runs.emplace(policy, std::move(r)).first->second;
    }
};

TEST_F(SimulatorJobsTest, ThreeWorkersReportExactlyWhatOneProcessDoesForEitherPolicy) {
    for (PlayPolicy policy : {PlayPolicy::Greedy, PlayPolicy::Random}) {
        SCOPED_TRACE(PolicyName(policy));
        const Runs& r = Played(policy);
        // Fatal, because the loop below indexes the records up to kLevels.
        ASSERT_EQ(r.alone.runs.size(), static_cast<size_t>(kLevels));
        ASSERT_EQ(r.shared.runs.size(), static_cast<size_t>(kLevels));
        EXPECT_EQ(r.alone.jobs, 1);
        EXPECT_EQ(r.shared.jobs, 3);
        for (int i = 0; i < kLevels; ++i)
            EXPECT_EQ(r.shared.runs[static_cast<size_t>(i)].seed, Simulator::LevelSeed(kSeed, i))
                << "the records come back in level order";
        // The two reports carry 1 and 3 in `jobs`, and only the wall-time keys are dropped, so
        // equality also requires that the JSON holds no process count.
        const nlohmann::json alone = WithoutWallTime(r.alone.ToJson());
        const nlohmann::json shared = WithoutWallTime(r.shared.ToJson());
        EXPECT_EQ(alone, shared) << nlohmann::json::diff(alone, shared).dump();
        EXPECT_EQ(alone["policy"], PolicyName(policy));
        for (const SimLevelResult& run : r.shared.runs)
            EXPECT_GT(run.wallSeconds, 0) << "the workers' time came along";
    }
}

TEST_F(SimulatorJobsTest, EveryLevelIsPlayedToItsEndAndCounted) {
    for (PlayPolicy policy : {PlayPolicy::Greedy, PlayPolicy::Random}) {
        SCOPED_TRACE(PolicyName(policy));
        // Looks at the records that came back from workers, so the tile and item lists have made
        // the trip between processes. The test above ties them to those of the single process.
        for (const SimLevelResult& run : Played(policy).shared.runs) {
            SCOPED_TRACE(run.seed);
            EXPECT_TRUE(run.finished);
            EXPECT_FALSE(run.stalled) << "every choice was answered";
            // One tile is recorded per fight; a fight counted without its tile, or a tile without
            // its fight, breaks the equality.
            EXPECT_EQ(static_cast<size_t>(run.fights), run.fightTiles.size());
            EXPECT_GT(run.damageTaken, 0) << "the hero is hit in its fights";
            EXPECT_LE(run.items.size(), static_cast<size_t>(run.itemsOffered))
                << "only offered items are taken";
        }
    }
}

// Headless runs leave out the motion only the eye needs; that must not change the game a seed plays.
TEST_F(SimulatorJobsTest, WithTheEyesMotionOnTheSameSeedsPlayTheSameGames) {
    SimReport seen;
    SimOptions options;
    options.levels = kLevels;
    options.seed = kSeed;
    // The policy is left at its default, which has to be greedy for the comparison with
    // Played(Greedy) below. The default number of jobs may differ from machine to machine without
    // harm, as it does not enter the JSON.
    options.seen = true;
    std::string error;
    ASSERT_TRUE(Simulator::Run(options, seen, error)) << error;
    const nlohmann::json unseen = WithoutWallTime(Played(PlayPolicy::Greedy).alone.ToJson());
    const nlohmann::json withMotion = WithoutWallTime(seen.ToJson());
    EXPECT_EQ(unseen, withMotion) << nlohmann::json::diff(unseen, withMotion).dump();
}

// A worker that dies names the level it was playing, whatever way it went.
TEST(SimulatorWorkers, AFailingWorkerIsReportedWithItsLevelAndTheRunStops) {
    struct Case {
        const char* what;
        void (*die)();
        const char* message;
    };
    // SIGKILL cannot be caught, so a killed worker has no chance to report anything itself. With
    // the exception the text "boom" has to find its way from the worker into the caller's error.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const Case cases[] = {
        {"killed", [] { ::raise(SIGKILL); }, "killed by signal 9"},
        {"exit", [] { ::_exit(7); }, "exited with code 7"},
        {"throws", [] { throw std::runtime_error("boom"); }, "an exception escaped the level: boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimOptions options;
        options.levels = 6;
        options.seed = 5;
        // More than one job is essential: the hook must run in a worker, since SIGKILL or _exit in
        // the test's own process would end the test instead of the level.
        options.jobs = 3;
        void (*die)() = c.die;
        // Levels count from 0, so index 4 is the fifth of the six and the others play undisturbed.
        // The hook captures a copy of the function pointer, not a reference to the loop's case.
        options.beforeLevel = [die](int index) {
            if (index == 4) die();
        };
        SimReport report;
        std::string error;
        EXPECT_FALSE(Simulator::Run(options, report, error));
        // The seed in the message is the one derived for this level, not the run's seed 5, so a
        // failing level can be told from its neighbours.
        const std::string level = "level 4 (seed " + std::to_string(Simulator::LevelSeed(5, 4)) + ")";
        EXPECT_NE(error.find(level), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SimulatorArgs, ReadTheOptionsAndNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string error;  // when not ok
    };
    // The first entry must stay first, because its arguments are parsed again below to check the
    // resulting fields. Several values sit right at a limit: 4294967296 is 2^32, one above the
    // largest seed, and shard 3/3 is the last valid one while 4/3 is the first refused. "2x" shows
    // that a number followed by other characters does not count as a number.
    const Case cases[] = {
        {{"--policy", "random", "--jobs", "3", "--levels", "20", "--seed", "9", "--json", "--html", "r.html"},
         true,
         ""},
        {{"--policy", "greedy"}, true, ""},
        {{"--policy", "fast"}, false, "--policy needs \"greedy\" or \"random\", got \"fast\""},
        {{"--policy", "Random"}, false, "--policy needs \"greedy\" or \"random\", got \"Random\""},
        {{"--policy"}, false, "--policy needs a value"},
        {{"--jobs", "0"}, false, "--jobs needs a whole number from 1 to 1000000, got \"0\""},
        {{"--jobs", "2x"}, false, "--jobs needs a whole number from 1 to 1000000, got \"2x\""},
        {{"--levels", "-1"}, false, "--levels needs a whole number from 1 to 1000000, got \"-1\""},
        {{"--seed", "4294967296"},
         false,
         "--seed needs a whole number from 0 to 4294967295, got \"4294967296\""},
        {{"--html"}, false, "--html needs a value"},
        {{"--fast"}, false, "unknown option \"--fast\""},
        {{"--levels", "30", "--shard", "3/3"}, true, ""},
        {{"--levels", "30", "--shard", "3/0"}, false, "--shard 3/0: the number of shards must be at least 1"},
        {{"--levels", "30", "--shard", "0/3"}, false, "--shard 0/3: the shard must be from 1 to 3"},
        {{"--levels", "30", "--shard", "4/3"}, false, "--shard 4/3: the shard must be from 1 to 3"},
        {{"--levels", "30", "--shard", "3"},
         false,
         "--shard needs K/N, the K-th of N slices of the run (1 <= K <= N), got \"3\""},
        {{"--levels", "30", "--shard", "-1/3"},
         false,
         "--shard needs K/N, the K-th of N slices of the run (1 <= K <= N), got \"-1/3\""},
        {{"--levels", "2", "--shard", "1/3"},
         false,
         "--shard 1/3: 3 shards of 2 levels would leave shards with nothing to play"},
        {{"--shard"}, false, "--shard needs a value"},
    };
    for (const Case& c : cases) {
        // front() needs at least one argument in each entry; the empty command line is therefore
        // tried separately at the end.
        SCOPED_TRACE(c.args.front());
        SimCommand command;
        std::string error;
        EXPECT_EQ(Simulator::ParseArgs(c.args, command, error), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error, c.error);
        }
    }

    SimCommand command;
    std::string error;
    ASSERT_TRUE(Simulator::ParseArgs(cases[0].args, command, error));
    EXPECT_EQ(command.options.policy, PlayPolicy::Random);
    EXPECT_EQ(command.options.jobs, 3);
    EXPECT_EQ(command.options.levels, 20);
    EXPECT_EQ(command.options.seed, 9u);
    EXPECT_TRUE(command.json);
    EXPECT_EQ(command.htmlFile, "r.html");

    // `levels` keeps the length of the whole run even for one shard: 2/3 of 30 stays 30 here, and
    // the slice is worked out from the three numbers later.
    ASSERT_TRUE(Simulator::ParseArgs({"--levels", "30", "--shard", "2/3"}, command, error)) << error;
    EXPECT_EQ(command.options.shard, 2);
    EXPECT_EQ(command.options.shards, 3);
    EXPECT_EQ(command.options.levels, 30) << "the whole run's levels";

    // `command` still holds shard 2/3 from the call before, so this passes only if ParseArgs puts
    // the defaults back and does not merely overwrite the options it is given.
    ASSERT_TRUE(Simulator::ParseArgs({}, command, error));
    EXPECT_EQ(command.options.shards, 0) << "the whole run by default";
    EXPECT_EQ(command.options.policy, PlayPolicy::Greedy) << "greedy by default";
    EXPECT_EQ(command.options.jobs, Simulator::DefaultJobs()) << "one process per core by default";
    // Must hold because a run needs a process, and --jobs itself refuses 0.
    EXPECT_GE(Simulator::DefaultJobs(), 1);
}

TEST(SimulatorProgram, ABadPolicyStopsWithCode2AndSaysWhy) {
    std::string output;
    // Standard error is merged into the output, so the message is found whichever stream it is
    // printed to.
    EXPECT_EQ(RunProgram("sim --policy fast --levels 1", output, true), 2);
    EXPECT_NE(output.find("loopwarden sim: --policy needs \"greedy\" or \"random\", got \"fast\""),
              std::string::npos)
        << output;
}

TEST(SimulatorProgram, WritesTheJsonAndThePageOfTheSameRun) {
    test::TempDir tmp;
    const std::string page = (tmp / "report.html").string();
    std::string output;
    // Standard error is dropped here, so that the captured text can be parsed as nothing but the
    // JSON report. The page's path is quoted for the shell.
    ASSERT_EQ(RunProgram("sim --levels 3 --seed 2 --jobs 2 --policy random --json --html '" + page + "'",
                         output, false),
              0);
    // With exceptions turned off, text that is not JSON yields a discarded value, which the next
    // line reports together with the text itself.
    const nlohmann::json j = nlohmann::json::parse(output, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << output;
    EXPECT_EQ(j["levels"], 3);
    EXPECT_EQ(j["policy"], "random");
    const std::string html = ReadFile(page);
    EXPECT_EQ(TagProblem(html), "");
    EXPECT_EQ(FigureCell(html, "levels"), "3");
    // The number of wins is not known beforehand, so the page is held against the JSON printed by
    // the same run.
    EXPECT_EQ(FigureCell(html, "wins"), std::to_string(j["wins"].get<int>()));
}

// A report small enough to know every figure of.
SimReport SmallReport() {
    // One level won, one lost and one unfinished. Two of them stop at loop 4, so a group larger
    // than one exists, and the sums, median and tallies can be worked out by hand.
    SimReport report;
    report.policy = "greedy";
    report.seed = 11;
    report.wallSeconds = 0.25;
    SimLevelResult a, b, c;
    a.won = true, a.finished = true, a.loops = 9, a.fights = 20, a.fightsWon = 20, a.damageTaken = 900;
    a.gameSeconds = 170;
    // The repeated shrine tells a count of buildings apart from a count of levels that have the
    // building.
    a.builds = {"Healing Shrine", "Ember Camp", "Healing Shrine"};
    a.autoBuilds = {"Dark Citadel"};
    // Each item is a type and a rareness; the rareness is the index into the tallies checked
    // below.
    a.items = {{"Weapon", 2}, {"Head", 0}};
    a.itemsOffered = 5;
    b.won = false, b.finished = true, b.loops = 4, b.fights = 8, b.fightsWon = 7, b.damageTaken = 640;
    b.gameSeconds = 70;
    // The second name holds all of <, >, & and the double quote, so an unescaped use on the page
    // or in the JSON shows.
    b.builds = {"Ember Camp", "Bandit <Den> & \"Co\""};
    b.autoBuilds = {"Dark Citadel"};
    b.items = {{"Weapon", 3}};
    b.itemsOffered = 2;
    c.won = false, c.finished = false, c.loops = 4, c.fights = 6, c.fightsWon = 6, c.damageTaken = 10;
    c.gameSeconds = 3600;
    report.runs = {a, b, c};
    return report;
}

TEST(SimulatorReport, CountsLoopsDamageBuildingsAndItemsUnderTheirKeys) {
    const nlohmann::json j = SmallReport().ToJson();
    EXPECT_EQ(j["levels"], 3);
    EXPECT_EQ(j["wins"], 1);
    EXPECT_EQ(j["unfinished"], 1);
    // One entry per level in playing order, whereas loop_reached below groups them by loop, lowest
    // first: loop 4 has the lost and the unfinished level, loop 9 the won one.
    EXPECT_EQ(j["loops"], nlohmann::json::array({9, 4, 4}));
    EXPECT_EQ(j["loop_reached"], nlohmann::json::parse(R"([{"loop":4,"levels":2,"wins":0},
                                                           {"loop":9,"levels":1,"wins":1}])"));
    // 20 + 8 + 6 fights, of which 20 + 7 + 6 = 33 were won.
    EXPECT_EQ(j["fights"]["total"], 34);
    EXPECT_EQ(j["fights"]["won"], 33);
    // 900 + 640 + 10 = 1550; sorted as 10, 640, 900, the middle value is 640.
    EXPECT_EQ(j["damage_taken"]["total"], 1550);
    EXPECT_EQ(j["damage_taken"]["per_level"]["median"], 640);
    EXPECT_EQ(j["damage_taken"]["per_level"]["max"], 900);
    EXPECT_EQ(j["builds"]["player"]["Healing Shrine"], 2);
    EXPECT_EQ(j["builds"]["player"]["Ember Camp"], 2);
    EXPECT_EQ(j["builds"]["player"]["Bandit <Den> & \"Co\""], 1);
    EXPECT_EQ(j["builds"]["auto"]["Dark Citadel"], 2);
    // Two items from the first level and one from the second, out of 5 + 2 offered. The third
    // level sets no offer, so its count has to start at 0.
    EXPECT_EQ(j["items"]["taken"], 3);
    EXPECT_EQ(j["items"]["offered"], 7);
    // Indexed by rareness: the Head has 0 and the two Weapons 2 and 3, which gives 1, 0, 1, 1. For
    // Weapon alone the first entry falls to 0.
    EXPECT_EQ(j["items"]["by_rareness"], nlohmann::json::array({1, 0, 1, 1}));
    EXPECT_EQ(j["items"]["by_type"]["Weapon"], nlohmann::json::array({0, 0, 1, 1}));
    // Game time over wall time: 170 + 70 + 3600 = 3840 seconds played in 0.25, a ratio of 15360.
    EXPECT_NEAR(j["realtime_x"].get<double>(), 3840 / 0.25, 1e-6);
    // The per-run detail reads back as the same record, which is how the workers' records travel.
    for (size_t i = 0; i < 3; ++i) {
        SimLevelResult back;
        std::string error;
        ASSERT_TRUE(SimLevelResult::FromJson(j["runs"][i], back, error)) << error;
        // Compares the JSON of both sides, so a field that FromJson fails to restore shows up as
        // long as ToJson writes it.
        EXPECT_EQ(back.ToJson(), j["runs"][i]);
    }
    // A record lacking a key must be refused with that key named, not filled in with a default.
    nlohmann::json partial = j["runs"][0];
    partial.erase("damage_taken");
    SimLevelResult back;
    std::string error;
    EXPECT_FALSE(SimLevelResult::FromJson(partial, back, error));
    EXPECT_NE(error.find("damage_taken"), std::string::npos) << error;
}

// A million levels take the hero's damage past what 32 bits hold.
TEST(SimulatorReport, TotalsOfALongRunDoNotWrap) {
    SimReport report;
    SimLevelResult level;
    // Each value fits a 32-bit int (at most 2147483647), but three of them do not: the damage adds
    // up to 4500000000 and the fights to 6000000000, both above 2^32 as well. The sums therefore
    // have to be made in 64 bits.
    level.damageTaken = 1500000000;
    level.fights = 2000000000;
    level.fightsWon = 2000000000;
    report.runs = {level, level, level};
    const nlohmann::json j = report.ToJson();
    EXPECT_EQ(j["damage_taken"]["total"], 4500000000LL);
    EXPECT_EQ(j["fights"]["total"], 6000000000LL);
    EXPECT_EQ(j["fights"]["won"], 6000000000LL);
    // The text is checked separately from the JSON, since a narrower format there would spoil a
    // correct sum.
    EXPECT_NE(report.ToText().find("fights 6000000000 (6000000000 won)"), std::string::npos)
        << report.ToText();
}

TEST(SimulatorReport, TheTextNamesEveryFigure) {
    const std::string text = SmallReport().ToText();
    for (const char* part : {"levels 3, wins 1 (win rate 33.3%), 1 unfinished", "fights 34 (33 won)",
                             "Healing Shrine", "Dark Citadel", "items taken 3 of 7 offered", "legendary"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(SimulatorPage, IsWellFormedWithOneChartPerFigureAndTheReportsNumbers) {
    struct Case {
        const char* what;
        SimReport report;
    };
    SimReport played;
    {
        SimOptions options;
        options.levels = 2;
        options.seed = 4;
        std::string error;
        ASSERT_TRUE(Simulator::Run(options, played, error)) << error;
    }
    // The empty report has no levels to divide by, which puts the rates and averages to the test;
    // the played one brings real names and numbers.
    const Case cases[] = {{"small", SmallReport()}, {"played", played}, {"empty", SimReport{}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = SimHtml::Render(c.report);
        const nlohmann::json j = c.report.ToJson();
        EXPECT_EQ(TagProblem(page), "");
        // The count is the same for the empty report, so a chart without data is still drawn and
        // not left out.
        EXPECT_EQ(Occurrences(page, "<figure"), 6) << "win rate, loops, damage, two building charts, items";
        EXPECT_EQ(Occurrences(page, "<svg"), 6);
        EXPECT_EQ(Occurrences(page, "</svg>"), 6);
        for (const char* fetch : {"src=", "href=", "url(", "@import"})
            EXPECT_EQ(page.find(fetch), std::string::npos) << "nothing is fetched: " << fetch;
        // A double that is not finite prints as nan or inf. The quote in front limits the search
        // to places where a quoted value begins, so words in the page's text do not match.
        for (const char* bad : {"nan", "inf"})
            EXPECT_EQ(page.find(std::string("\"") + bad), std::string::npos) << bad;
        EXPECT_EQ(FigureCell(page, "levels"), std::to_string(j["levels"].get<int>()));
        EXPECT_EQ(FigureCell(page, "wins"), std::to_string(j["wins"].get<int>()));
        char rate[32];
        // Rounded to one decimal like the cell, so one win in three is 33.3%. win_rate has to be a
        // number even with no levels, because get<double> throws on null.
        std::snprintf(rate, sizeof rate, "%.1f%%", j["win_rate"].get<double>() * 100);
        EXPECT_EQ(FigureCell(page, "win_rate"), rate);
        EXPECT_EQ(FigureCell(page, "damage_taken"), std::to_string(j["damage_taken"]["total"].get<int>()));
        // `j` is const, and nlohmann's const operator[] requires the key to exist, so the empty
        // report must carry an empty player list. Names are escaped before the search, as the page
        // holds them in that form.
        for (const auto& [name, count] : j["builds"]["player"].items())
            EXPECT_NE(page.find("<title>" + SimHtml::Escape(name) + ": " + std::to_string(count.get<int>()) +
                                "</title>"),
                      std::string::npos)
                << name;
    }
    const std::string small = SimHtml::Render(SmallReport());
    EXPECT_NE(small.find("Bandit &lt;Den&gt; &amp; &quot;Co&quot;"), std::string::npos)
        << "names are escaped";
    // The lost and the unfinished level, both stopped at loop 4, are counted together in one bar.
    EXPECT_NE(small.find("<title>loop 4, lost or unfinished: 2</title>"), std::string::npos);
    EXPECT_NE(small.find("<title>Weapon, legendary: 1</title>"), std::string::npos);
}

TEST(SimulatorShards, SlicesCoverTheRunOnceInOrderAndDifferByOneLevelAtMost) {
    struct Case {
        int levels, shards;
    };
    // Covers an uneven split, an even one, one level per shard, a single shard, and the longest
    // run allowed: 1000000 = 7 * 142857 + 1, which leaves a remainder of one.
    for (const Case& c : {Case{31, 3}, Case{30, 3}, Case{5, 5}, Case{7, 1}, Case{1000000, 7}}) {
        SCOPED_TRACE(std::to_string(c.levels) + " in " + std::to_string(c.shards));
        int next = 0, smallest = c.levels, largest = 0;
        for (int k = 1; k <= c.shards; ++k) {
            // Starts from -1, so a bound that ShardRange fails to set is caught by the checks and
            // does not pass as 0.
            int first = -1, end = -1;
            // Shards count from 1, levels from 0, and `end` is one past the last level. 31 levels
            // in 3 shards give 0 to 10, 10 to 20 and 20 to 31.
            Simulator::ShardRange(c.levels, k, c.shards, first, end);
            EXPECT_EQ(first, next) << "shard " << k << " starts where the one before ended";
            smallest = std::min(smallest, end - first);
            largest = std::max(largest, end - first);
            next = end;
        }
        // Together with each shard starting at the end of the one before, this shows that no level
        // is left out or played twice.
        EXPECT_EQ(next, c.levels);
        EXPECT_GE(smallest, 1);
        EXPECT_LE(largest - smallest, 1);
    }
}

// A run of 31 levels played whole in this process, and as three shards (of 10, 10 and 11 levels) by
// worker processes, as a batch system would play them.
class SimulatorMergeTest : public ::testing::Test {
protected:
    // Not a multiple of kShards, so a merge that assumed slices of equal length would fail.
    static constexpr int kLevels = 31;
    static constexpr int kShards = 3;
    static constexpr unsigned kSeed = 7;

    // The level count and seed are those of the whole run for every shard. Shard 0 of 0 stands for
    // a run that is not split.
    static SimOptions Options(int shard, int shards) {
        SimOptions options;
        options.levels = kLevels;
        options.seed = kSeed;
        options.shard = shard;
        options.shards = shards;
        options.jobs = 2;
        return options;
    }
    // Plays the slice in the call and pairs its JSON with `file`, which is a mere label for the
    // error messages: nothing is written to disk.
    static SimShardReport Play(const std::string& file, SimOptions options) {
        SimReport report;
        std::string error;
        EXPECT_TRUE(Simulator::Run(options, report, error)) << error;
        return {file, report.ToJson()};
    }
    // Played on first use and then shared. It is kept as a report and not as JSON, because the
    // text and the page are rendered from it too.
    static const SimReport& Whole() {
        static const SimReport whole = [] {
            SimOptions options = Options(0, 0);
            options.jobs = 1;
            SimReport report;
            std::string error;
            EXPECT_TRUE(Simulator::Run(options, report, error)) << error;
            return report;
        }();
        return whole;
    }
    // Shards 1, 2 and 3, in "a1.json", "a2.json", "a3.json".
    static const std::vector<SimShardReport>& Shards() {
        // The shards are shared by the tests of this fixture, so a test that needs a changed one
        // edits a copy. Shard k sits at index k - 1.
        static const std::vector<SimShardReport> shards = [] {
            std::vector<SimShardReport> out;
            for (int k = 1; k <= kShards; ++k)
                out.push_back(Play("a" + std::to_string(k) + ".json", Options(k, kShards)));
            return out;
        }();
        return shards;
    }
};

TEST_F(SimulatorMergeTest, ThreeShardsMergeIntoTheWholeRunsReportFieldForField) {
    const std::vector<SimShardReport>& shards = Shards();
    for (const SimShardReport& s : shards) {
        EXPECT_TRUE(s.report.contains("shard")) << s.file;
        // In a shard's report "levels" counts its own slice, unlike the option of that name, which
        // stays at 31.
        EXPECT_LT(s.report["levels"].get<int>(), kLevels) << s.file << " played its slice only";
    }
    EXPECT_EQ(shards[2].report["shard"]["first_level"], 20);
    EXPECT_EQ(shards[2].report["levels"], 11);

    // Given in any order.
    SimReport merged;
    std::string error;
    // Handed over as shards 3, 1, 2, so Join has to put them in order before it lines up the level
    // records.
    ASSERT_TRUE(SimMerge::Join({shards[2], shards[0], shards[1]}, merged, error)) << error;
    const nlohmann::json whole = WithoutWallTime(Whole().ToJson());
    const nlohmann::json joined = WithoutWallTime(merged.ToJson());
    EXPECT_EQ(whole, joined) << nlohmann::json::diff(whole, joined).dump();
    EXPECT_FALSE(joined.contains("shard")) << "the merged report is that of a whole run";
    ASSERT_TRUE(whole["economy"].is_object()) << "the meta economy is part of what must agree";
    EXPECT_GT(whole["economy"]["coins_per_level"].get<double>(), 0);
    // Three shards with two jobs each make 6.
    EXPECT_EQ(merged.jobs, 6) << "the shards' processes add up";
    double wall = 0;
    for (const SimShardReport& s : shards) wall += s.report["wall_seconds"].get<double>();
    // Adding doubles in another order can change the last bits, and Join was given the shards in a
    // different order than this loop uses; hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(merged.wallSeconds, wall);
    // The text and the page too, but for the wall time.
    static const std::regex wallLine("\ngame time [^\n]*\n");
    // The pattern swallows the newline on both sides of the "game time" line, and one is put back
    // so that the lines around it do not run together.
    EXPECT_EQ(std::regex_replace(merged.ToText(), wallLine, "\n"),
              std::regex_replace(Whole().ToText(), wallLine, "\n"));
    for (const char* key : {"levels", "win_rate", "damage_taken"})
        EXPECT_EQ(FigureCell(SimHtml::Render(merged), key), FigureCell(SimHtml::Render(Whole()), key)) << key;

    // A run in one shard is a run too.
    SimReport one;
    // Shard 1 of 1 plays the same levels as the unsplit run, but its report carries the shard
    // section that Join asks for.
    ASSERT_TRUE(SimMerge::Join({Play("only.json", Options(1, 1))}, one, error)) << error;
    const nlohmann::json single = WithoutWallTime(one.ToJson());
    EXPECT_EQ(whole, single) << nlohmann::json::diff(whole, single).dump();
}

TEST_F(SimulatorMergeTest, PiecesThatDoNotMakeUpOneRunAreRefusedWithTheirFile) {
    const std::vector<SimShardReport>& a = Shards();
    SimOptions otherSeed = Options(2, kShards);
    otherSeed.seed = kSeed + 1;
    SimOptions otherPolicy = Options(3, kShards);
    otherPolicy.policy = PlayPolicy::Random;
    const SimShardReport seeded = Play("b2.json", otherSeed);
    const SimShardReport random = Play("c3.json", otherPolicy);
    const SimShardReport halves = Play("h1.json", Options(1, 2));

    // Copies a good shard, renames it and lets `edit` change its JSON, so the shared shards stay
    // intact and each case has a single thing wrong. `shard` counts from 1.
    auto edited = [&](int shard, const char* file, auto edit) {
        SimShardReport s = a[static_cast<size_t>(shard - 1)];
        s.file = file;
        edit(s.report);
        return s;
    };
    const SimShardReport otherSave =
        edited(2, "s2.json", [](nlohmann::json& j) { j["shard"]["settings"]["max_game_seconds"] = 60; });
    const SimShardReport otherEconomy =
        edited(2, "e2.json", [](nlohmann::json& j) { j["shard"]["economy_inputs"]["start_energy"] = 5; });
    // Shard 2 starts at level 10, so this drops the record of level 13 and leaves 9 of 10.
    const SimShardReport lostRecord = edited(2, "l2.json", [](nlohmann::json& j) { j["runs"].erase(3); });
    // The records of levels 10 and 11 change places. Their number is still right, so the swap can
    // be noticed only by their seeds.
    const SimShardReport swappedRecord =
        edited(2, "w2.json", [](nlohmann::json& j) { std::swap(j["runs"][0], j["runs"][1]); });
    // Index 4 of shard 2 is level 14. 1e20 is a valid JSON number but fits no 64-bit integer, so
    // the range has to be checked before it is converted to int.
    const SimShardReport hugeFights =
        edited(2, "f2.json", [](nlohmann::json& j) { j["runs"][4]["fights"] = 1e20; });
    const SimShardReport noLoops =
        edited(2, "z2.json", [](nlohmann::json& j) { j["shard"]["economy_inputs"]["total_loop_count"] = 0; });
    const SimShardReport noShard = edited(2, "whole.json", [](nlohmann::json& j) { j.erase("shard"); });
    const SimShardReport cutShard =
        edited(2, "cut.json", [](nlohmann::json& j) { j["shard"].erase("settings"); });

    struct Case {
        const char* what;
        std::vector<SimShardReport> shards;
        std::string error;
    };
    // Where pieces disagree, the first file given is the reference and the later one is named as
    // the stranger. Ranges in the messages include their last level: shard 2 reads "10 to 19". The
    // case with bad economy data gives one shard of three, so the contents of a file must be
    // checked before missing shards are. The limit prints as 3600.0 because it is stored as a
    // double, while the edited 60 is an integer.
    const Case cases[] = {
        {"nothing", {}, "no shard reports to join: name the JSON report of every shard of the run"},
        {"a missing shard", {a[0], a[2]}, "a shard is missing: shard 2/3 (levels 10 to 19)"},
        {"two missing",
         {a[1]},
         "2 shards are missing: shard 1/3 (levels 0 to 9), shard 3/3 (levels 20 to 30)"},
        {"the same shard twice", {a[0], a[1], a[1], a[2]}, "shard 2/3 is given twice: a2.json and a2.json"},
        {"another seed",
         {a[0], seeded, a[2]},
         "b2.json comes from another run than a1.json: it was played with seed 8, not 7"},
        {"another policy",
         {a[0], a[1], random},
         "c3.json comes from another run than a1.json: it was played with policy \"random\", not \"greedy\""},
        {"another time limit",
         {a[0], otherSave, a[2]},
         "s2.json comes from another run than a1.json: it was played with max_game_seconds 60, not 3600.0"},
        {"other economy data",
         {a[0], otherEconomy, a[2]},
         "e2.json comes from another run than a1.json: it was played with other meta economy data"},
        {"split differently",
         {halves, a[1], a[2]},
         "a2.json is shard 2/3, but h1.json is shard 1/2: they come from runs split differently"},
        {"a record lost",
         {a[0], lostRecord, a[2]},
         "l2.json: shard 2/3 of 31 levels holds levels 10 to 19, but the file has 9 level records from level "
         "10"},
        {"records out of order",
         {a[0], swappedRecord, a[2]},
         "w2.json: level 10 was played with seed " + std::to_string(Simulator::LevelSeed(kSeed, 11)) +
             ", not the run's " + std::to_string(Simulator::LevelSeed(kSeed, 10))},
        {"a number out of range",
         {a[0], hugeFights, a[2]},
         "f2.json: level 14: a level record is wrong: \"fights\" must be a whole number from -2147483648 to "
         "2147483647"},
        {"economy data out of range",
         {noLoops},
         "z2.json: the economy inputs are wrong: a level needs at least one loop and the chest 1 s to 1e8 s"},
        {"a whole run's report",
         {a[0], noShard, a[2]},
         "whole.json is the report of a whole run, not of a shard (those are made with --shard K/N)"},
        {"no report", {a[0], {"x.json", {{"hello", 1}}}}, "x.json is not a sim report"},
        {"a list", {{"list.json", nlohmann::json::array({1, 2})}}, "list.json is not a sim report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimReport out;
        std::string error;
        EXPECT_FALSE(SimMerge::Join(c.shards, out, error));
        EXPECT_EQ(error, c.error);
    }
    SimReport out;
    std::string error;
    EXPECT_FALSE(SimMerge::Join({a[0], cutShard, a[2]}, out, error));
    // Asking rfind for position 0 tests whether the message starts with this text. What follows
    // the prefix is left open, which is why this case stands outside the table.
    EXPECT_EQ(error.rfind("cut.json: its shard section is incomplete: ", 0), 0u) << error;
}

// The same designer data and save kept elsewhere make the same run; edited between the shards' runs, under
// the same paths, they make another one.
TEST_F(SimulatorMergeTest, DataCountsByContentNotByWhereItIsKept) {
    namespace fs = std::filesystem;
    test::TempDir tmp;
    const fs::path dir = tmp.path();
    // The shards below read these copies, so the edits further down never touch the real assets.
    fs::copy(lw::test::AssetsDir(), dir / "assets", fs::copy_options::recursive);
    fs::copy_file(dir / "assets" / "sim" / "StarterSave.save", dir / "my.save");
    {
        // Only shard 2 is played from the copies; shards 1 and 3 used the default places. Join
        // accepts the three only if the paths themselves are not compared.
        SimOptions elsewhere = Options(2, kShards);
        elsewhere.assetsDir = (dir / "assets").string();
        elsewhere.saveFile = (dir / "my.save").string();
        SimReport merged;
        std::string error;
        ASSERT_TRUE(SimMerge::Join({Shards()[0], Play("copy2.json", elsewhere), Shards()[2]}, merged, error))
            << error;
        const nlohmann::json whole = WithoutWallTime(Whole().ToJson());
        const nlohmann::json joined = WithoutWallTime(merged.ToJson());
        EXPECT_EQ(whole, joined) << nlohmann::json::diff(whole, joined).dump();
    }
    struct Case {
        const char* what;
        fs::path edited;
        std::string error;
    };
    const Case cases[] = {
        {"designer data", dir / "assets" / "meta" / "EnergySettings.json",
         "e2.json comes from another run than e1.json: it was played with other designer data (the files of "
         "its "
         "assets folder differ)"},
        {"save", dir / "my.save",
         "e2.json comes from another run than e1.json: it was played with another save document (the file's "
         "content differs)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto options = [&](int shard) {
            SimOptions o = Options(shard, kShards);
            o.assetsDir = (dir / "assets").string();
            o.saveFile = (dir / "my.save").string();
            return o;
        };
        // Shards 1 and 3 are played before the edit and shard 2 after it, all with the same paths.
        // The first case's edit stays in the assets folder, but in the second case all three
        // shards are played with it, so the save is the one difference left.
        std::vector<SimShardReport> shards = {Play("e1.json", options(1)), Play("e3.json", options(3))};
        SimReport out;
        std::string error;
        // Opening a missing file for appending would create it, and the case would then no longer
        // be about an edited file.
        ASSERT_TRUE(fs::exists(c.edited));
        // The temporary stream is closed at the end of this statement, so the newline is on disk
        // before shard 2 is played. In a JSON file it changes the bytes but not the data: the
        // content is compared byte for byte, not by meaning.
        std::ofstream(c.edited, std::ios::app) << "\n";
        shards.push_back(Play("e2.json", options(2)));
        EXPECT_FALSE(SimMerge::Join(shards, out, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(SimulatorProgram, ShardFilesMergeIntoTheWholeRunAndBadFilesAreNamed) {
    test::TempDir tmp;
    const std::string dir = tmp.path().string() + "/";
    const std::string page = dir + "lw-sim-merged.html";
    std::string output, whole;
    ASSERT_EQ(RunProgram("sim --levels 8 --seed 4 --jobs 2 --json", whole, false), 0);
    std::string files;
    for (int k = 1; k <= 3; ++k) {
        const std::string file = dir + "lw-sim-shard" + std::to_string(k) + ".json";
        // The redirection inside the arguments sends the report to the file and leaves `output`
        // empty. --json is not given, yet merge reads these files as JSON, so a shard run has to
        // print JSON unasked.
        ASSERT_EQ(RunProgram(
                      "sim --levels 8 --seed 4 --jobs 2 --shard " + std::to_string(k) + "/3 > '" + file + "'",
                      output, false),
                  0);
        // Gathers the quoted names with a leading space each, so the list can be put right behind
        // other arguments.
        files += " '" + file + "'";
    }
    // The files stand between two options, so merge has to take both in any order.
    ASSERT_EQ(RunProgram("sim merge --json" + files + " --html '" + page + "'", output, false), 0);
    const nlohmann::json merged = WithoutWallTime(nlohmann::json::parse(output, nullptr, false));
    const nlohmann::json expected = WithoutWallTime(nlohmann::json::parse(whole, nullptr, false));
    EXPECT_EQ(merged, expected) << nlohmann::json::diff(expected, merged).dump();
    EXPECT_EQ(FigureCell(ReadFile(page), "levels"), "8");
    ASSERT_EQ(RunProgram("sim merge" + files, output, false), 0);
    // Only the start is compared, since the number of wins is not known here.
    EXPECT_EQ(output.rfind("levels 8, wins ", 0), 0u) << "text by default:\n" << output;

    const std::string notJson = dir + "lw-sim-not-json.json", empty = dir + "lw-sim-empty.json",
                      deep = dir + "lw-sim-deep.json";
    std::ofstream(notJson) << "levels 8, wins 0\n";
    // The braces matter: with round brackets this line would declare a new stream variable called
    // `empty` and create no file.
    std::ofstream{empty};
    // The brackets are balanced, so this is valid JSON and the depth limit alone can refuse it. A
    // reader that recursed 100000 levels deep could run out of stack.
    std::ofstream(deep) << std::string(100000, '[') << std::string(100000, ']');
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Code 2 stands for a wrong command line and code 1 for an input that cannot be used. Paths
    // appear in the messages just as they were passed, the folder with its closing slash. The
    // unknown option is given along with good files, so nothing else is wrong there.
    const Case cases[] = {
        {"sim merge", 2, "loopwarden sim merge: merge needs the JSON report of every shard of the run"},
        {"sim merge --fast" + files, 2, "loopwarden sim merge: unknown option \"--fast\""},
        {"sim merge '" + dir + "lw-no-such-shard.json'", 1,
         "loopwarden sim merge: cannot read " + dir + "lw-no-such-shard.json"},
        {"sim merge '" + notJson + "'", 1,
         "loopwarden sim merge: " + notJson + " is not a sim report: it is not JSON"},
        {"sim merge '" + empty + "'", 1,
         "loopwarden sim merge: " + empty + " is not a sim report: it is not JSON"},
        {"sim merge '" + deep + "'", 1,
         "loopwarden sim merge: " + deep +
             " is not a sim report: it is nested too deeply (more than 64 levels)"},
        {"sim merge '" + dir + "'", 1, "loopwarden sim merge: " + dir + " is a folder, not a sim report"},
        {"sim --levels 3 --shard 3/0", 2,
         "loopwarden sim: --shard 3/0: the number of shards must be at least 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(RunProgram(c.args, output, true), c.code);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace lw
