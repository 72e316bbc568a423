/*
 * Runs levels one after another and gathers their outcomes into a report. Main parses the
 * arguments and calls Run, which calls RunLevel once per level. RunLevel boots a GameApp, turns on
 * an AutoPlayer and steps frames until the level ends, the game time runs out or the engine is
 * asked to quit. Outcomes arrive through static game and combat events whose listeners write into
 * the result, so they are removed before RunLevel returns.
 */
#include "content/Simulator.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "combat/CombatController.h"
#include "content/AppOptions.h"
#include "content/AutoPlayer.h"
#include "content/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "map/MapController.h"
#include "map/PlayerLoopController.h"

namespace lw {

namespace {

using WallClock = std::chrono::steady_clock;

double Since(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

// The wall clock every simulated level starts at, so that nothing timed by the clock differs by the
// day the run is made.
constexpr const char* kSimNow = "2024-06-01T12:00:00Z";

int RoadIndexOfHero() {
    MapController* map = MapController::registered();
    return map ? map->CurrentTile() : -1;
}

}  // namespace

// The seed takes the upper 32 bits and the index the lower, so seed 1, index 2 starts as
// 0x100000002 and differs from seed 2, index 1. The products wrap modulo 2^64, which is defined
// for unsigned values.
unsigned Simulator::LevelSeed(unsigned seed, int index) {
    // A SplitMix-style mix: neighbouring seeds and indices give unrelated level seeds.
    uint64_t z = (static_cast<uint64_t>(seed) << 32) + static_cast<uint64_t>(index) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps 31 bits, so the seed also fits a signed int.
    return static_cast<unsigned>(z & 0x7FFFFFFF);
}

std::string Simulator::DefaultSaveFile(const std::string& assetsDir) {
    std::string dir = assetsDir.empty() ? GameApp::DefaultAssetsDir() : assetsDir;
    return dir + "/sim/StarterSave.save";
}

// Returns false only when booting fails. A lost or unfinished level still returns true and is told
// apart by won and finished.
bool Simulator::RunLevel(const SimOptions& options, int index, SimLevelResult& result, std::string& error) {
    const auto wallStart = WallClock::now();
    result = SimLevelResult{};
    result.seed = LevelSeed(options.seed, index);

    AppOptions app;
    app.headless = true;
    app.seed = result.seed;
    app.now = kSimNow;
    app.assetsDir = options.assetsDir;
    app.saveFile = options.saveFile.empty() ? DefaultSaveFile(options.assetsDir) : options.saveFile;
    GameApp game;
    if (!game.Boot(app, error)) return false;
    Engine& engine = game.engine();
    AutoPlayer player(engine);
    player.SetOn(true);

    bool ended = false;
    // Only its address is used: it identifies this run's listeners when they are removed.
    int key = 0;  // listener key of this run
    GameC::onLevelEnd.Add(
        [&](bool win) {
            ended = true;
            result.won = win;
            if (PlayerLoopController* loop = PlayerLoopController::registered())
                result.loops = loop->loopCount + 1;
        },
        &key);
    // The tile is noted when a fight starts but fights is counted when it ends, so a run stopped
    // in mid-fight has one more tile than fights.
    CombatController::onCombatStart.Add([&] { result.fightTiles.push_back(RoadIndexOfHero()); }, &key);
    CombatController::onCombatEnd.Add(
        [&](CombatResultInfo info) {
            ++result.fights;
            if (info.playerWin) ++result.fightsWon;
        },
        &key);

    bool menu = false;
    // Only sets a flag; the level is loaded by the loop below, between frames, not from inside the
    // event.
    GameC::onMenuLoad.Add([&] { menu = true; }, &key);
    // From the menu, as the play button does; the level then waits for the built-in player's tap.
    bool asked = false;
    const double start = engine.time().time;
    // The limit counts from after the boot and is checked before each frame, so the last frame may
    // pass it slightly.
    while (!ended && engine.time().time - start < options.maxGameSeconds && !engine.quitRequested()) {
        if (!asked && menu) {
            asked = true;
            if (GameC* c = GameC::inst()) c->LoadLevel();
        }
        if (result.scene.empty())
            if (LevelController* level = LevelController::registered())
                if (Scene* s = level->gameObject().scene()) result.scene = s->name();
        engine.RunFrames(1);
    }
    // A run cut short has had no end event, so the loop it reached is read here; a loopCount of 4
    // means the fifth loop.
    if (!ended)
        if (PlayerLoopController* loop = PlayerLoopController::registered())
            result.loops = loop->loopCount + 1;
    // The events outlive this call while the lambdas refer to its locals; a listener left behind
    // would write to variables that no longer exist.
    GameC::onLevelEnd.RemoveByKey(&key);
    GameC::onMenuLoad.RemoveByKey(&key);
    CombatController::onCombatStart.RemoveByKey(&key);
    CombatController::onCombatEnd.RemoveByKey(&key);
    result.finished = ended;
    result.frames = engine.time().frameCount;
    result.gameSeconds = engine.time().time - start;
    game.Quit();
    // Taken after Quit, so it covers boot and shutdown, unlike gameSeconds.
    result.wallSeconds = Since(wallStart);
    return true;
}

// Stops at the first level that fails to boot. Earlier results stay in the report, but its
// wallSeconds remains 0.
bool Simulator::Run(const SimOptions& options, SimReport& report, std::string& error) {
    const auto wallStart = WallClock::now();
    report = SimReport{};
    for (int i = 0; i < options.levels; ++i) {
        SimLevelResult result;
        if (!RunLevel(options, i, result, error)) return false;
        report.runs.push_back(std::move(result));
    }
    report.wallSeconds = Since(wallStart);
    return true;
}

// Wall time per level is left out of the runs array and appears only as a total. Both ratios avoid
// dividing by zero: 3 wins in 4 runs give 0.75, no runs give 0.
nlohmann::json SimReport::ToJson() const {
    int wins = 0;
    double game = 0;
    nlohmann::json loops = nlohmann::json::array(), runsJson = nlohmann::json::array();
    for (const SimLevelResult& r : runs) {
        wins += r.won ? 1 : 0;
        game += r.gameSeconds;
        loops.push_back(r.loops);
        runsJson.push_back({{"seed", r.seed},
                            {"scene", r.scene},
                            {"finished", r.finished},
                            {"won", r.won},
                            {"loops", r.loops},
                            {"fights", r.fights},
                            {"fights_won", r.fightsWon},
                            {"fight_tiles", r.fightTiles},
                            {"frames", r.frames},
                            {"game_seconds", r.gameSeconds}});
    }
    const int n = static_cast<int>(runs.size());
    return {{"levels", n},
            {"wins", wins},
            {"win_rate", n ? static_cast<double>(wins) / n : 0.0},
            {"loops", loops},
            {"game_seconds", game},
            {"wall_seconds", wallSeconds},
            {"realtime_x", wallSeconds > 0 ? game / wallSeconds : 0.0},
            {"runs", runsJson}};
}

std::string SimReport::ToText() const {
    nlohmann::json j = ToJson();
    std::ostringstream out;
    out << "levels " << j["levels"] << ", wins " << j["wins"] << " (win rate " << j["win_rate"] << ")\n";
    out << "loops reached:";
    for (const SimLevelResult& r : runs) out << " " << r.loops;
    out << "\ngame time " << j["game_seconds"] << " s in " << wallSeconds << " s of wall time\n";
    return out.str();
}

int Simulator::Main(const std::vector<std::string>& args, const std::string& assetsDir) {
    SimOptions options;
    options.assetsDir = assetsDir;
    bool json = false;
    // The whole text must be a number: "12x" fails because parsing stops at the x, and an empty
    // text or a value below min fails too.
    auto number = [](const std::string& text, long min, long& out) {
        char* end = nullptr;
        out = std::strtol(text.c_str(), &end, 10);
        return end && !*end && !text.empty() && out >= min;
    };
    // An option whose value is absent or rejected falls through to the last branch, so "--levels
    // 0" is reported as "--levels" with exit code 2.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        long value = 0;
        if (a == "--help" || a == "-h") {
            std::cout << "loopwarden sim [--levels N] [--seed S] [--save FILE] [--assets DIR] [--json]\n"
                         "  plays N levels headless with the built-in player and reports the results\n";
            return 0;
        } else if (a == "--levels" && hasValue && number(args[i + 1], 1, value)) {
            options.levels = static_cast<int>(value);
            ++i;
        } else if (a == "--seed" && hasValue && number(args[i + 1], 0, value)) {
            options.seed = static_cast<unsigned>(value);
            ++i;
        } else if (a == "--save" && hasValue) {
            options.saveFile = args[++i];
        } else if (a == "--assets" && hasValue) {
            options.assetsDir = args[++i];
        } else if (a == "--json") {
            json = true;
        } else {
            std::cerr << "loopwarden sim: unknown or incomplete option \"" << a << "\"\n";
            return 2;
        }
    }
    SimReport report;
    std::string error;
    // Lost or unfinished levels do not end up here; they still exit with 0.
    if (!Run(options, report, error)) {
        std::cerr << "loopwarden sim: " << error << "\n";
        return 1;
    }
    if (json)
        std::cout << report.ToJson().dump() << "\n";
    else
        std::cout << report.ToText();
    return 0;
}

}  // namespace lw
