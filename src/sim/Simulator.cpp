/*
 * Plays levels with the built-in player and no screen, and gathers one record per level into a
 * report. Main parses the command line and calls Run, which works out the range of levels, has
 * each played by RunLevel and adds the economy inputs and, for a shard, its settings. With one job
 * the levels are played in this process; otherwise RunWorkers forks processes that draw level
 * indices from a shared counter and send records back as JSON lines through pipes. A level's seed
 * depends on the run's seed and the level's index alone, so it does not matter which process plays
 * it.
 */
#include "sim/Simulator.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "build/AutoBuildManager.h"
#include "build/Build.h"
#include "build/BuildPrefab.h"
#include "build/BuildingSystemManager.h"
#include "combat/CombatController.h"
#include "combat/Killable.h"
#include "content/GameScenes.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "map/MapController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "map/PlayerLoopSettings.h"
#include "meta/MenuChestSettings.h"
#include "powers/InventoryController.h"
#include "powers/InventoryItemType.h"
#include "save/SaveLoadData.h"
#include "sim/SimHtml.h"
#include "sim/SimMerge.h"

namespace lw {

namespace {

using WallClock = std::chrono::steady_clock;

double Since(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

// The wall clock every simulated level starts at, so that nothing timed by the clock differs by the
// day the run is made.
constexpr const char* kSimNow = "2024-06-01T12:00:00Z";

// Frame-loop seconds without any game time passing after which a level counts as stuck (a choice the
// built-in player cannot answer keeps the game paused for good).
constexpr double kStallSeconds = 120;

// Gives -1 when no map is registered, so that each fight start still gets its entry in fightTiles.
int RoadIndexOfHero() {
    MapController* map = MapController::registered();
    return map ? map->CurrentTile() : -1;
}

std::string TypeName(InventoryItemType type) {
    for (const auto& entry : kInventoryItemTypeNames)
        if (entry.value == type) return std::string(entry.name);
    return std::to_string(static_cast<int>(type));
}

std::string BuildName(const Build* build) {
    return build && build->prefab ? build->prefab->name : std::string("(unnamed)");
}

// Follows the level's parts as they come and go and records what the run report counts: the hero's
// damage, the placed buildings and the worn items. The parts are looked for at the start of every frame,
// after the frame's scene loads and before their Start, so nothing placed at a level's start is missed.
class LevelWatch {
public:
    // The hook and the listeners added later keep `this`, so the watch must stay at one address,
    // which is why it cannot be copied, and must not outlive the engine.
    LevelWatch(Engine& engine, SimLevelResult& result) : engine_(engine), result_(result) {
        hook_ = engine_.AddFrameHook(FrameStage::BeginFrame, [this] { Look(); });
    }
    // Takes off the hook and the listeners, found by `this` as their key. The parts must not call
    // into a watch that is gone, so RunLevel destroys it before it quits the game.
    ~LevelWatch() {
        engine_.RemoveFrameHook(FrameStage::BeginFrame, hook_);
        if (PlayerController* p = hero_.get()) {
            if (Killable* k = p->GetComponent<Killable>()) k->onDamage.RemoveByKey(this);
            if (InventoryController* i = p->GetComponent<InventoryController>())
                i->onItemEquip.RemoveByKey(this);
        }
        if (BuildingSystemManager* b = builder_.get()) b->onBuildSet.RemoveByKey(this);
        if (AutoBuildManager* a = autoBuilder_.get()) a->onBuildSet.RemoveByKey(this);
    }
    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;

    // Adds listeners just when the registered part differs from the one held. Without that check
    // every frame would add another set, and a single hit would be counted many times over.
    void Look() {
        PlayerLoopController* loop = PlayerLoopController::registered();
        PlayerController* player = loop ? loop->player : nullptr;
        if (player && hero_.get() != player) {
            hero_ = player;
            if (Killable* k = player->GetComponent<Killable>())
                k->onDamage.Add([this](DamageInfo info) { result_.damageTaken += info.damage; }, this);
            if (InventoryController* i = player->GetComponent<InventoryController>())
                i->onItemEquip.Add(
                    [this](std::shared_ptr<InventoryItemInfo> item) {
                        if (item) result_.items.push_back({TypeName(item->itemType), item->rareness});
                    },
                    this);
        }
        if (BuildingSystemManager* b = BuildingSystemManager::registered(); b && builder_.get() != b) {
            builder_ = b;
            b->onBuildSet.Add([this](Build* build) { result_.builds.push_back(BuildName(build)); }, this);
        }
        if (AutoBuildManager* a = AutoBuildManager::registered(); a && autoBuilder_.get() != a) {
            autoBuilder_ = a;
            a->onBuildSet.Add([this](Build* build) { result_.autoBuilds.push_back(BuildName(build)); }, this);
        }
    }

private:
    Engine& engine_;
    SimLevelResult& result_;
    ListenerToken hook_;
    Ref<PlayerController> hero_;
    Ref<BuildingSystemManager> builder_;
    Ref<AutoBuildManager> autoBuilder_;
};

// --- worker processes ----------------------------------------------------------------------------

bool WriteAll(int fd, const std::string& text) {
    // write may take fewer bytes than asked, so the rest is sent in further rounds. A call
    // interrupted by a signal before it wrote anything is tried again, not taken as a failure.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// dump() without indentation escapes line breaks inside strings, so a record takes exactly one
// line and the parent can split the stream at the line ends.
bool WriteLine(int fd, const nlohmann::json& j) {
    return WriteAll(fd, j.dump() + "\n");
}

// The body of a worker: levels from the shared counter until none is left. Returns its exit code.
int WorkerMain(const SimOptions& options, int end, std::atomic<int>& next, int fd) {
    for (;;) {
        // fetch_add gives each index to a single worker, and one that is done early takes the
        // next. Each worker that runs out still moves the counter on: with end 10 and 3 workers it
        // stops at 13, and indices from 10 on are not played.
        const int index = next.fetch_add(1);
        if (index >= end) return 0;
        // Sent before the level is played: if the process dies in the middle of it, the parent
        // knows which level to name.
        if (!WriteLine(fd, {{"begin", index}})) return 1;
        SimLevelResult result;
        std::string error;
        bool ok = false;
        // An exception that left the worker would end the process without its text; caught here,
        // the text reaches the parent.
        try {
            if (options.beforeLevel) options.beforeLevel(index);
            ok = Simulator::RunLevel(options, index, result, error);
        } catch (const std::exception& e) {
            error = std::string("an exception escaped the level: ") + e.what();
        }
        if (!ok) {
            WriteLine(fd, {{"index", index}, {"error", error}});
            return 1;
        }
        // The record leaves the wall time out, so it travels beside it and the parent puts the two
        // together.
        if (!WriteLine(fd,
                       {{"index", index}, {"run", result.ToJson()}, {"wall_seconds", result.wallSeconds}}))
            return 1;
    }
}

std::string DescribeStatus(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const char* name = strsignal(sig);
        return "it was killed by signal " + std::to_string(sig) +
               (name ? std::string(" (") + name + ")" : "");
    }
    if (WIFEXITED(status)) return "it exited with code " + std::to_string(WEXITSTATUS(status));
    return "it stopped";
}

struct Worker {
    pid_t pid = -1;
    // Also tells whether the process is still to be waited for. finish sets it to -1 before it
    // collects the process, so stopAll sends no signal to a process number that the system may
    // have given away again.
    int fd = -1;
    std::string pending;  // bytes after the last complete line
    int playing = -1;     // the level begun and not yet reported
};

// Plays the levels [first, end) in `jobs` forked workers; fills `runs` in index order.
bool RunWorkers(const SimOptions& options, int first, int end, int jobs, std::vector<SimLevelResult>& runs,
                std::string& error) {
    // An atomic that needs a lock would keep that lock in each process's own memory, and it would
    // not hold between processes.
    static_assert(std::atomic<int>::is_always_lock_free, "the level counter is shared between processes");
    void* shared =
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        error = std::string("cannot share the level counter with the workers: ") + std::strerror(errno);
        return false;
    }
    auto* next = new (shared) std::atomic<int>(first);
    // Whatever sits in the stdio buffers now would be written once more by every worker.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);

    std::vector<Worker> workers;
    std::string failure;
    auto stopAll = [&workers] {
        for (Worker& w : workers)
            if (w.fd >= 0) ::kill(w.pid, SIGKILL);
    };
    for (int k = 0; k < jobs; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            failure = std::string("cannot open a pipe to a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            failure = std::string("cannot start a worker process: ") + std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The read ends of the earlier workers' pipes came along with the fork. Kept open,
            // they would hide from those workers that the parent is gone.
            for (const Worker& w : workers) ::close(w.fd);
            // _exit: the parent's static destructors and exit handlers (a test runner's, say) are not ours.
            ::_exit(WorkerMain(options, end, *next, fds[1]));
        }
        ::close(fds[1]);
        // The parent has just closed its own write end. Were it still open, the pipe would not
        // come to an end when the worker exits, and finish would not be called.
        workers.push_back({pid, fds[0], {}, -1});
    }
    // The workers already started are killed here and collected by the poll loop below, which sees
    // their pipes close.
    if (!failure.empty()) stopAll();

    // One slot per level at index - first, so levels may arrive in any order: in a shard that
    // starts at level 6, level 8 goes to slot 2.
    std::vector<std::optional<SimLevelResult>> results(static_cast<size_t>(end - first));
    // Keeps the first message. The kill that follows makes the other workers die too, and their
    // ends must not cover up the cause.
    auto fail = [&](std::string message) {
        if (!failure.empty()) return;
        failure = std::move(message);
        stopAll();
    };
    auto levelName = [&options](int index) {
        return "level " + std::to_string(index) + " (seed " +
               std::to_string(Simulator::LevelSeed(options.seed, index)) + ")";
    };
    auto takeLine = [&](Worker& w, const std::string& line) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return fail("a worker sent an unreadable line: " + line.substr(0, 80));
        if (j.contains("begin")) {
            w.playing = j["begin"].get<int>();
            return;
        }
        const int index = j.value("index", -1);
        // A line without an index gets -1 and is refused here too; the check also keeps the slot
        // number below inside `results`.
        if (index < first || index >= end) return fail("a worker reported a level that was not asked for");
        if (j.contains("error")) return fail(levelName(index) + ": " + j["error"].get<std::string>());
        SimLevelResult r;
        std::string bad;
        nlohmann::json record = j.value("run", nlohmann::json::object());
        record["wall_seconds"] = j.value("wall_seconds", 0.0);
        if (!SimLevelResult::FromJson(record, r, bad)) return fail(levelName(index) + ": " + bad);
        results[static_cast<size_t>(index - first)] = std::move(r);
        w.playing = -1;
    };
    // Called once the pipe gives no more; waits for the process to end and judges how it did. A
    // level begun but not reported is a failure whatever the exit code, even 0. With no level
    // open, code 0 counts as a normal end.
    auto finish = [&](Worker& w) {
        ::close(w.fd);
        w.fd = -1;
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!failure.empty()) return;  // killed by us after the first failure
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (w.playing >= 0)
            fail(levelName(w.playing) + " did not finish: its worker process (pid " + std::to_string(w.pid) +
                 ") died while playing it; " + DescribeStatus(status));
        else if (!clean)
            fail("a worker process (pid " + std::to_string(w.pid) + ") died between levels; " +
                 DescribeStatus(status));
    };

    // The lists are built anew each round because finished workers drop out. After a failure the
    // loop goes on until every pipe has closed, so that the killed workers are collected as well;
    // a failed poll leaves that to the loop further down.
    for (;;) {
        std::vector<pollfd> polls;
        std::vector<Worker*> owners;
        for (Worker& w : workers)
            if (w.fd >= 0) {
                polls.push_back({w.fd, POLLIN, 0});
                // The pointers stay good because `workers` does not grow after the fork loop.
                owners.push_back(&w);
            }
        if (polls.empty()) break;
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            fail(std::string("cannot wait for the workers: ") + std::strerror(errno));
            break;
        }
        for (size_t k = 0; k < polls.size(); ++k) {
            // A worker that has ended may show up as a hang-up without data, so that is a reason
            // to read as well; read then gives 0 and finish is called.
            if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[k];
            char buffer[65536];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                finish(w);
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            // A read may end in the middle of a line. If the bytes are "A", a line end and "BC",
            // line "A" is taken, start moves to 2 and "BC" stays until a later read completes it.
            size_t start = 0;
            for (size_t end; (end = w.pending.find('\n', start)) != std::string::npos; start = end + 1)
                takeLine(w, w.pending.substr(start, end - start));
            w.pending.erase(0, start);
        }
    }
    for (Worker& w : workers)  // only after a failed poll
        if (w.fd >= 0) {
            ::kill(w.pid, SIGKILL);
            finish(w);
        }
    ::munmap(shared, sizeof(std::atomic<int>));
    if (!failure.empty()) {
        error = failure;
        return false;
    }
    runs.clear();
    // A slot can be empty even if no worker reported a failure; the run then fails rather than
    // give a report with a level left out.
    for (size_t i = 0; i < results.size(); ++i) {
        if (!results[i]) {
            error = levelName(first + static_cast<int>(i)) + " has no result";
            return false;
        }
        runs.push_back(std::move(*results[i]));
    }
    return true;
}

// A whole number of at least `min`.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit; asking that it reach the end refuses "12x". An empty text or a number too big for
    // long long sets ec. `out` may have changed even when the result is false.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size() && out >= min && out <= max;
}

// A fingerprint of a file, or of every file under a folder (names relative to it, and bytes), so that two
// shards can tell whether they played with the same data where their paths agree. FNV-1a: it only has to
// notice a change, not withstand one made on purpose.
std::string Fingerprint(const std::filesystem::path& path) {
    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;
    };
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path, ec)) {
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
        // The order in which a folder is listed is up to the system, and the hash depends on the
        // order, so the files are sorted first.
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    if (ec) return "unreadable";
    for (const std::filesystem::path& file : files) {
        // A single file gets an empty name, so the same save kept under another name has the same
        // fingerprint.
        const std::string name =
            file == path ? std::string() : file.lexically_relative(path).generic_string();
        // The name's closing zero is hashed as well and marks where the name ends: name "a" with
        // contents "bc" gives other bytes than name "ab" with contents "c".
        mix(name.c_str(), name.size() + 1);
        std::ifstream in(file, std::ios::binary);
        if (!in) return "unreadable";
        char buffer[65536];
        // The last block is usually short, and read then reports failure although bytes arrived:
        // 70000 bytes come as 65536 and then 4464. The gcount test keeps that rest from being
        // dropped.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            mix(buffer, static_cast<size_t>(in.gcount()));
        const char end = 0;
        mix(&end, 1);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// "K/N": the K-th (from 1) of N shards.
bool ParseShard(const std::string& text, int& shard, int& shards, std::string& error) {
    const size_t slash = text.find('/');
    // Zero is let through here so that "1/0" and "0/4" get the more exact messages below; "3" and
    // "a/4" get the general one. `shard` and `shards` are written after all checks have passed.
    long long k = 0, n = 0;
    if (slash == std::string::npos || !ParseNumber(text.substr(0, slash), 0, 1000000, k) ||
        !ParseNumber(text.substr(slash + 1), 0, 1000000, n)) {
        error = "--shard needs K/N, the K-th of N slices of the run (1 <= K <= N), got \"" + text + "\"";
        return false;
    }
    if (n < 1) {
        error = "--shard " + text + ": the number of shards must be at least 1";
        return false;
    }
    if (k < 1 || k > n) {
        error = "--shard " + text + ": the shard must be from 1 to " + std::to_string(n);
        return false;
    }
    shard = static_cast<int>(k);
    shards = static_cast<int>(n);
    return true;
}

}  // namespace

// `index` is the level's place in the whole run, also within a shard, so a shard plays the very
// games the whole run plays there. The run's seed fills the upper half of the number and the index
// is added in the lower half. Changing a step or a constant would change the levels of every run.
unsigned Simulator::LevelSeed(unsigned seed, int index) {
    // A SplitMix-style mix: neighbouring seeds and indices give unrelated level seeds.
    uint64_t z = (static_cast<uint64_t>(seed) << 32) + static_cast<uint64_t>(index) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps 31 bits, so the seed also fits a signed int without turning negative.
    return static_cast<unsigned>(z & 0x7FFFFFFF);
}

std::string Simulator::DefaultSaveFile(const std::string& assetsDir) {
    std::string dir = assetsDir.empty() ? GameApp::DefaultAssetsDir() : assetsDir;
    return dir + "/sim/StarterSave.save";
}

int Simulator::DefaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? static_cast<int>(cores) : 1;
}

// Returns false when the game cannot boot. A level that stalls or reaches the time limit is still
// a valid result, returned as true with `finished` false.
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
    if (options.seen) RenderSystem::animateUnseen = true;
    Engine& engine = game.engine();
    AutoPlayer player(engine);
    player.SetPolicy(options.policy);
    player.SetOn(true);
    // Held in an optional so that it can be destroyed before game.Quit below, while the engine is
    // still there to take the hook off.
    std::optional<LevelWatch> watch(std::in_place, engine, result);

    bool ended = false;
    // The events are static members that outlive this game, and the listeners refer to local
    // variables. They must be taken off by this key before the function returns, or the next level
    // in the same process would call into variables that are gone.
    int key = 0;  // listener key of this run
    GameC::onLevelEnd.Add(
        [&](bool win) {
            ended = true;
            result.won = win;
            // loopCount counts from 0 and the record from 1: a count of 2 is written as loop 3.
            if (PlayerLoopController* loop = PlayerLoopController::registered())
                result.loops = loop->loopCount + 1;
        },
        &key);
    // The place is noted when a fight starts, but the fight is counted when it ends, so one cut
    // off by a limit leaves one more tile than fights.
    CombatController::onCombatStart.Add([&] { result.fightTiles.push_back(RoadIndexOfHero()); }, &key);
    CombatController::onCombatEnd.Add(
        [&](CombatResultInfo info) {
            ++result.fights;
            if (info.playerWin) ++result.fightsWon;
        },
        &key);

    bool menu = false;
    GameC::onMenuLoad.Add([&] { menu = true; }, &key);
    // From the menu, as the play button does; the level then waits for the built-in player's tap.
    bool asked = false;
    const double start = engine.time().time;
    double lastGameTime = start, stillSince = engine.time().unscaledTime;
    // The limit counts game time, which stands still while the game is paused, so this condition
    // alone would not end a paused level; the stall check below does.
    while (!ended && engine.time().time - start < options.maxGameSeconds && !engine.quitRequested()) {
        // The menu listener just sets a flag. The level is asked for here, between frames, and
        // once, since `asked` stays set.
        if (!asked && menu) {
            asked = true;
            if (GameC* c = GameC::inst()) c->LoadLevel();
        }
        if (result.scene.empty())
            if (LevelController* level = LevelController::registered())
                if (Scene* s = level->gameObject().scene()) result.scene = s->name();
        engine.RunFrames(1);
        // Any change in game time restarts the measure. If it last moved when the unscaled clock
        // showed 50, the level counts as stuck once that clock passes 170.
        if (engine.time().time != lastGameTime) {
            lastGameTime = engine.time().time;
            stillSince = engine.time().unscaledTime;
        } else if (engine.time().unscaledTime - stillSince > kStallSeconds) {
            result.stalled = true;
            break;
        }
    }
    // Without the end-of-level event the loop reached has not been noted, so it is read from the
    // game as it stands.
    if (!ended)
        if (PlayerLoopController* loop = PlayerLoopController::registered())
            result.loops = loop->loopCount + 1;
    GameC::onLevelEnd.RemoveByKey(&key);
    GameC::onMenuLoad.RemoveByKey(&key);
    CombatController::onCombatStart.RemoveByKey(&key);
    CombatController::onCombatEnd.RemoveByKey(&key);
    result.itemsOffered = player.itemsOffered();
    result.finished = ended;
    result.frames = engine.time().frameCount;
    result.gameSeconds = engine.time().time - start;
    watch.reset();
    game.Quit();
    result.wallSeconds = Since(wallStart);
    return true;
}

// Gives shard K the levels from `first` up to but without `end`. One shard's end is the next one's
// first by the same formula, so the slices meet without gap or overlap: 10 levels in 3 shards give
// 0 to 3, 3 to 6 and 6 to 10. The product is taken in long long because a million levels times a
// million shards does not fit an int. Without shards the range is the whole run.
void Simulator::ShardRange(int levels, int shard, int shards, int& first, int& end) {
    if (shards <= 0) {
        first = 0, end = levels;
        return;
    }
    first = static_cast<int>(static_cast<long long>(shard - 1) * levels / shards);
    end = static_cast<int>(static_cast<long long>(shard) * levels / shards);
}

bool Simulator::Run(const SimOptions& options, SimReport& report, std::string& error) {
    const auto wallStart = WallClock::now();
    report = SimReport{};
    report.policy = PolicyName(options.policy);
    report.seed = options.seed;
    int first = 0, end = 0;
    ShardRange(options.levels, options.shard, options.shards, first, end);
    int jobs = options.jobs <= 0 ? DefaultJobs() : options.jobs;
    // No more processes than levels, so none is started with nothing to play; an empty range still
    // gives 1.
    jobs = std::max(1, std::min(jobs, end - first));
    report.jobs = jobs;
    if (jobs == 1) {
        for (int i = first; i < end; ++i) {
            if (options.beforeLevel) options.beforeLevel(i);
            SimLevelResult result;
            if (!RunLevel(options, i, result, error)) {
                error = "level " + std::to_string(i) + " (seed " +
                        std::to_string(LevelSeed(options.seed, i)) + "): " + error;
                return false;
            }
            report.runs.push_back(std::move(result));
        }
    } else if (!RunWorkers(options, first, end, jobs, report.runs, error)) {
        return false;
    }
    // Designer data that cannot be loaded does not fail the run; `loaded` stays false and the
    // report goes without economy figures.
    report.economy = LoadEconomyInputs(options.assetsDir);
    if (options.shards > 0) {
        SimShard shard;
        shard.index = options.shard;
        shard.count = options.shards;
        shard.firstLevel = first;
        shard.runLevels = options.levels;
        const std::string assets =
            options.assetsDir.empty() ? GameApp::DefaultAssetsDir() : options.assetsDir;
        // Falls back just as RunLevel does, so the digest is that of the document the levels
        // started from.
        const std::string save =
            options.saveFile.empty() ? DefaultSaveFile(options.assetsDir) : options.saveFile;
        // The save and the designer data count by their content: machines of a batch may keep them in
        // different places.
        shard.settings = {{"levels", options.levels},
                          {"seed", options.seed},
                          {"policy", report.policy},
                          {"save_digest", Fingerprint(save)},
                          {"assets_digest", Fingerprint(assets)},
                          {"max_game_seconds", options.maxGameSeconds},
                          {"seen", options.seen}};
        shard.files = {{"save", save}, {"assets", assets}};
        report.shard = std::move(shard);
    }
    report.wallSeconds = Since(wallStart);
    return true;
}

// Unless all four main settings are found, the result comes back with `loaded` false, so that no
// figure is worked out from half the data. The menu chest may be absent, and its cook time then
// keeps its default. Where there are several assets of a type, the first is used.
SimEconomyInputs Simulator::LoadEconomyInputs(const std::string& assetsDir) {
    SimEconomyInputs in;
    AssetDatabase db;
    RegisterGameAssetTypes(db);
    if (!db.LoadDirectory(assetsDir.empty() ? GameApp::DefaultAssetsDir() : assetsDir).ok) return in;
    const auto energy = db.All<EnergySettings>();
    const auto chest = db.All<LevelChestSettings>();
    const auto level = db.All<PlayerLevelSettings>();
    const auto loop = db.All<PlayerLoopSettings>();
    if (energy.empty() || chest.empty() || level.empty() || loop.empty()) return in;
    in.energy = *energy.front();
    in.chest = *chest.front();
    in.level = *level.front();
    in.totalLoopCount = loop.front()->totalLoopCount;
    if (const auto menu = db.All<MenuChestSettings>(); !menu.empty())
        in.chestCookTime = menu.front()->chestCookTime;
    // Taken from a newly made GameData, not from the save the levels start from.
    in.startEnergy = GameData{}.Energy.Value();
    in.loaded = true;
    return in;
}

// Shown for --help and after a bad argument. ParseArgs does not draw on this text, so an option
// changed there must be changed here too.
std::string Simulator::Usage() {
    return "usage: loopwarden sim [--levels N] [--seed S] [--policy greedy|random] [--jobs J]\n"
           "                      [--save FILE] [--assets DIR] [--json] [--html FILE] [--shard K/N]\n"
           "       loopwarden sim merge FILE... [--json] [--html FILE]\n"
           "Plays N levels headless with the built-in player and reports win rate, loop reached, fights,\n"
           "damage taken, buildings and items chosen, game time and wall time.\n"
           "  --levels N        levels to play (default 1)\n"
           "  --seed S          the run's seed; level i plays from a seed mixed from S and i (default 0)\n"
           "  --policy P        how the built-in player chooses: greedy (default) or random\n"
           "  --jobs J          processes playing at once (default: one per core); 1 plays in this process.\n"
           "                    The results do not depend on it\n"
           "  --save FILE       start every level from this save document (default: the starter save)\n"
           "  --assets DIR      read designer data from DIR\n"
           "  --json            print the report as JSON instead of text\n"
           "  --html FILE       also write the report as a page with charts to FILE\n"
           "  --shard K/N       play only the K-th of N slices of the run's levels, the same games the\n"
           "                    whole run plays there, and print the slice's report as JSON\n"
           "merge reads the JSON reports of all N shards of one run (same levels, seed, policy, save and\n"
           "assets) and prints the report the whole run gives, as text, --json or --html.\n";
}

// Stops at the first bad argument with a message. --help is noted but reading goes on, so a later
// mistake still gives an error. An option given twice takes its last value.
bool Simulator::ParseArgs(const std::vector<std::string>& args, SimCommand& out, std::string& error) {
    out = SimCommand{};
    out.options.jobs = DefaultJobs();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--json") {
            out.json = true;
        } else if (a == "--levels" || a == "--jobs") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 1, 1000000, n)) {
                error = a + " needs a whole number from 1 to 1000000, got \"" + v + "\"";
                return false;
            }
            (a == "--levels" ? out.options.levels : out.options.jobs) = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 0, 0xFFFFFFFFLL, n)) {
                error = "--seed needs a whole number from 0 to 4294967295, got \"" + v + "\"";
                return false;
            }
            out.options.seed = static_cast<unsigned>(n);
        } else if (a == "--policy") {
            if (!value(v)) return false;
            if (!ParsePolicy(v, out.options.policy)) {
                error = "--policy needs \"greedy\" or \"random\", got \"" + v + "\"";
                return false;
            }
        } else if (a == "--save") {
            if (!value(out.options.saveFile)) return false;
        } else if (a == "--assets") {
            if (!value(out.options.assetsDir)) return false;
        } else if (a == "--html") {
            if (!value(out.htmlFile)) return false;
        } else if (a == "--shard") {
            if (!value(v)) return false;
            if (!ParseShard(v, out.options.shard, out.options.shards, error)) return false;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Checked after all arguments are read, so --levels may stand before or after --shard. With 3
    // levels and 4 shards, shard 1 would run from 0*3/4 to 1*3/4, that is from 0 to 0, and play
    // nothing.
    if (out.options.shards > out.options.levels) {
        error = "--shard " + std::to_string(out.options.shard) + "/" + std::to_string(out.options.shards) +
                ": " + std::to_string(out.options.shards) + " shards of " +
                std::to_string(out.options.levels) + (out.options.levels == 1 ? " level" : " levels") +
                " would leave shards with nothing to play";
        return false;
    }
    return true;
}

// Returns 0 when the report and any page asked for were written, 1 when the run or the page fails,
// and 2 for a bad command line. "merge" is recognised just as the first argument and has its own
// parser.
int Simulator::Main(const std::vector<std::string>& args, const std::string& assetsDir) {
    if (!args.empty() && args.front() == "merge")
        return SimMerge::Main(std::vector<std::string>(args.begin() + 1, args.end()));
    SimCommand command;
    std::string error;
    if (!ParseArgs(args, command, error)) {
        std::cerr << "loopwarden sim: " << error << "\n\n" << Usage();
        return 2;
    }
    if (command.help) {
        std::cout << Usage();
        return 0;
    }
    if (command.options.assetsDir.empty()) command.options.assetsDir = assetsDir;
    // A page that cannot be written should say so before the run, not after it.
    if (!command.htmlFile.empty() && !std::ofstream(command.htmlFile, std::ios::app)) {
        // The test opens the file for appending, so a page already there keeps its contents if the
        // run then fails.
        std::cerr << "loopwarden sim: cannot write the page " << command.htmlFile << "\n";
        return 1;
    }
    // A thousand levels would repeat every level's start-up notes a thousand times; warnings still show.
    Log::SetMinimumLevel(LogLevel::Warning);
    SimReport report;
    // Workers are forked inside Run and so inherit the log level set above.
    const bool ran = Run(command.options, report, error);
    Log::SetMinimumLevel(LogLevel::Info);
    if (!ran) {
        std::cerr << "loopwarden sim: " << error << "\n";
        return 1;
    }
    // A shard's report is for `sim merge`, which reads JSON.
    if (command.json || report.shard)
        std::cout << report.ToJson().dump() << "\n";
    else
        std::cout << report.ToText();
    // The report is already on standard output by now, so a page that cannot be written changes
    // the exit code but does not lose the figures.
    if (!command.htmlFile.empty() && !SimHtml::Write(report, command.htmlFile, error)) {
        std::cerr << "loopwarden sim: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace lw
