#include <signal.h>
#include <unistd.h>
#include "BuildPaths.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/SimHtml.h"
#include "sim/Simulator.h"

namespace lw {
namespace {

// The report without what depends on the machine: wall time and its ratio.
nlohmann::json WithoutWallTime(nlohmann::json j) {
    j.erase("wall_seconds");
    j.erase("realtime_x");
    return j;
}

// Runs the loopwarden program with `args`; returns its exit code and fills `output` with what it printed.
int RunProgram(const std::string& args, std::string& output, bool withStderr) {
    const std::string command =
        "'" + lw::test::LoopwardenExe() + "' " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    output.clear();
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks that every element of an XHTML text is closed in order; returns the first problem, or "".
std::string TagProblem(const std::string& page) {
    std::vector<std::string> open;
    for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
        if (page.compare(at, 2, "<!") == 0) continue;  // doctype
        const size_t end = page.find('>', at);
        if (end == std::string::npos) return "a tag is not closed at " + std::to_string(at);
        std::string tag = page.substr(at + 1, end - at - 1);
        if (tag.find('<') != std::string::npos) return "a raw '<' inside a tag at " + std::to_string(at);
        if (!tag.empty() && tag.back() == '/') continue;  // <rect ... />
        const bool closing = !tag.empty() && tag[0] == '/';
        std::string name = tag.substr(closing ? 1 : 0);
        name = name.substr(0, name.find_first_of(" \t\n"));
        if (name.empty()) return "an empty tag at " + std::to_string(at);
        if (!closing) {
            open.push_back(name);
        } else {
            if (open.empty() || open.back() != name)
                return "</" + name + "> closes <" + (open.empty() ? std::string("nothing") : open.back()) +
                       ">";
            open.pop_back();
        }
    }
    if (!open.empty()) return "<" + open.back() + "> is never closed";
    // Every '&' starts an entity.
    static const std::regex bareAmp("&(?!(amp|lt|gt|quot|#39);)");
    if (std::regex_search(page, bareAmp)) return "a bare '&'";
    return "";
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The text of the figures table's cell for `key`.
std::string FigureCell(const std::string& page, const std::string& key) {
    const std::string marker = "data-key=\"" + key + "\">";
    const size_t at = page.find(marker);
    if (at == std::string::npos) return "(missing)";
    const size_t from = at + marker.size();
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
        options.jobs = 3;
        EXPECT_TRUE(Simulator::Run(options, r.shared, error)) << error;
        return runs.emplace(policy, std::move(r)).first->second;
    }
};

TEST_F(SimulatorJobsTest, ThreeWorkersReportExactlyWhatOneProcessDoesForEitherPolicy) {
    for (PlayPolicy policy : {PlayPolicy::Greedy, PlayPolicy::Random}) {
        SCOPED_TRACE(PolicyName(policy));
        const Runs& r = Played(policy);
        ASSERT_EQ(r.alone.runs.size(), static_cast<size_t>(kLevels));
        ASSERT_EQ(r.shared.runs.size(), static_cast<size_t>(kLevels));
        EXPECT_EQ(r.alone.jobs, 1);
        EXPECT_EQ(r.shared.jobs, 3);
        for (int i = 0; i < kLevels; ++i)
            EXPECT_EQ(r.shared.runs[static_cast<size_t>(i)].seed, Simulator::LevelSeed(kSeed, i))
                << "the records come back in level order";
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
        for (const SimLevelResult& run : Played(policy).shared.runs) {
            SCOPED_TRACE(run.seed);
            EXPECT_TRUE(run.finished);
            EXPECT_FALSE(run.stalled) << "every choice was answered";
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
        options.jobs = 3;
        void (*die)() = c.die;
        options.beforeLevel = [die](int index) {
            if (index == 4) die();
        };
        SimReport report;
        std::string error;
        EXPECT_FALSE(Simulator::Run(options, report, error));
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
    };
    for (const Case& c : cases) {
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

    ASSERT_TRUE(Simulator::ParseArgs({}, command, error));
    EXPECT_EQ(command.options.policy, PlayPolicy::Greedy) << "greedy by default";
    EXPECT_EQ(command.options.jobs, Simulator::DefaultJobs()) << "one process per core by default";
    EXPECT_GE(Simulator::DefaultJobs(), 1);
}

TEST(SimulatorProgram, ABadPolicyStopsWithCode2AndSaysWhy) {
    std::string output;
    EXPECT_EQ(RunProgram("sim --policy fast --levels 1", output, true), 2);
    EXPECT_NE(output.find("loopwarden sim: --policy needs \"greedy\" or \"random\", got \"fast\""),
              std::string::npos)
        << output;
}

TEST(SimulatorProgram, WritesTheJsonAndThePageOfTheSameRun) {
    const std::string page = ::testing::TempDir() + "lw-sim-report.html";
    std::remove(page.c_str());
    std::string output;
    ASSERT_EQ(RunProgram("sim --levels 3 --seed 2 --jobs 2 --policy random --json --html '" + page + "'",
                         output, false),
              0);
    const nlohmann::json j = nlohmann::json::parse(output, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << output;
    EXPECT_EQ(j["levels"], 3);
    EXPECT_EQ(j["policy"], "random");
    const std::string html = ReadFile(page);
    EXPECT_EQ(TagProblem(html), "");
    EXPECT_EQ(FigureCell(html, "levels"), "3");
    EXPECT_EQ(FigureCell(html, "wins"), std::to_string(j["wins"].get<int>()));
}

// A report small enough to know every figure of.
SimReport SmallReport() {
    SimReport report;
    report.policy = "greedy";
    report.seed = 11;
    report.wallSeconds = 0.25;
    SimLevelResult a, b, c;
    a.won = true, a.finished = true, a.loops = 9, a.fights = 20, a.fightsWon = 20, a.damageTaken = 900;
    a.gameSeconds = 170;
    a.builds = {"Healing Shrine", "Ember Camp", "Healing Shrine"};
    a.autoBuilds = {"Dark Citadel"};
    a.items = {{"Weapon", 2}, {"Head", 0}};
    a.itemsOffered = 5;
    b.won = false, b.finished = true, b.loops = 4, b.fights = 8, b.fightsWon = 7, b.damageTaken = 640;
    b.gameSeconds = 70;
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
    EXPECT_EQ(j["loops"], nlohmann::json::array({9, 4, 4}));
    EXPECT_EQ(j["loop_reached"], nlohmann::json::parse(R"([{"loop":4,"levels":2,"wins":0},
                                                           {"loop":9,"levels":1,"wins":1}])"));
    EXPECT_EQ(j["fights"]["total"], 34);
    EXPECT_EQ(j["fights"]["won"], 33);
    EXPECT_EQ(j["damage_taken"]["total"], 1550);
    EXPECT_EQ(j["damage_taken"]["per_level"]["median"], 640);
    EXPECT_EQ(j["damage_taken"]["per_level"]["max"], 900);
    EXPECT_EQ(j["builds"]["player"]["Healing Shrine"], 2);
    EXPECT_EQ(j["builds"]["player"]["Ember Camp"], 2);
    EXPECT_EQ(j["builds"]["player"]["Bandit <Den> & \"Co\""], 1);
    EXPECT_EQ(j["builds"]["auto"]["Dark Citadel"], 2);
    EXPECT_EQ(j["items"]["taken"], 3);
    EXPECT_EQ(j["items"]["offered"], 7);
    EXPECT_EQ(j["items"]["by_rareness"], nlohmann::json::array({1, 0, 1, 1}));
    EXPECT_EQ(j["items"]["by_type"]["Weapon"], nlohmann::json::array({0, 0, 1, 1}));
    EXPECT_NEAR(j["realtime_x"].get<double>(), 3840 / 0.25, 1e-6);
    // The per-run detail reads back as the same record, which is how the workers' records travel.
    for (size_t i = 0; i < 3; ++i) {
        SimLevelResult back;
        std::string error;
        ASSERT_TRUE(SimLevelResult::FromJson(j["runs"][i], back, error)) << error;
        EXPECT_EQ(back.ToJson(), j["runs"][i]);
    }
    nlohmann::json partial = j["runs"][0];
    partial.erase("damage_taken");
    SimLevelResult back;
    std::string error;
    EXPECT_FALSE(SimLevelResult::FromJson(partial, back, error));
    EXPECT_NE(error.find("damage_taken"), std::string::npos) << error;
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
    const Case cases[] = {{"small", SmallReport()}, {"played", played}, {"empty", SimReport{}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = SimHtml::Render(c.report);
        const nlohmann::json j = c.report.ToJson();
        EXPECT_EQ(TagProblem(page), "");
        EXPECT_EQ(Occurrences(page, "<figure"), 6) << "win rate, loops, damage, two building charts, items";
        EXPECT_EQ(Occurrences(page, "<svg"), 6);
        EXPECT_EQ(Occurrences(page, "</svg>"), 6);
        for (const char* fetch : {"src=", "href=", "url(", "@import"})
            EXPECT_EQ(page.find(fetch), std::string::npos) << "nothing is fetched: " << fetch;
        for (const char* bad : {"nan", "inf"})
            EXPECT_EQ(page.find(std::string("\"") + bad), std::string::npos) << bad;
        EXPECT_EQ(FigureCell(page, "levels"), std::to_string(j["levels"].get<int>()));
        EXPECT_EQ(FigureCell(page, "wins"), std::to_string(j["wins"].get<int>()));
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.1f%%", j["win_rate"].get<double>() * 100);
        EXPECT_EQ(FigureCell(page, "win_rate"), rate);
        EXPECT_EQ(FigureCell(page, "damage_taken"), std::to_string(j["damage_taken"]["total"].get<int>()));
        for (const auto& [name, count] : j["builds"]["player"].items())
            EXPECT_NE(page.find("<title>" + SimHtml::Escape(name) + ": " + std::to_string(count.get<int>()) +
                                "</title>"),
                      std::string::npos)
                << name;
    }
    const std::string small = SimHtml::Render(SmallReport());
    EXPECT_NE(small.find("Bandit &lt;Den&gt; &amp; &quot;Co&quot;"), std::string::npos)
        << "names are escaped";
    EXPECT_NE(small.find("<title>loop 4, lost or unfinished: 2</title>"), std::string::npos);
    EXPECT_NE(small.find("<title>Weapon, legendary: 1</title>"), std::string::npos);
}

}  // namespace
}  // namespace lw
