// A whole level played headless by the built-in player, and one frame of a busy fight.
//
//   BM_LevelHeadless  a whole level won on the boss at the fixed 60 Hz step, from the first tap to
//                     the level's end; counter realtime_x = game time / wall time.
//   BM_FightFrame     the game logic of one frame while the hero fights 20 enemies that cannot die;
//                     seen:0 as headless runs play it (motion only the eye needs left out), seen:1 with
//                     that motion on, as a window plays it (drawing not included).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "autoplay/AutoPlayer.h"
#include "combat/CombatController.h"
#include "combat/Killable.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/RenderSystem.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "map/EnemyController.h"
#include "map/MapController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "map/SlotNPC.h"
#include "sim/Simulator.h"

namespace lw {
namespace {

std::string VeteranSave() {
    return GameApp::DefaultAssetsDir() + "/sim/VeteranSave.save";
}

// A game booted from the veteran's save, in a level that the built-in player has just begun.
struct StartedLevel {
    GameApp app;
    std::unique_ptr<AutoPlayer> player;
    bool ended = false;
    int key = 0;

    bool Start(unsigned seed) {
        AppOptions options;
        options.headless = true;
        options.seed = seed;
        options.now = "2024-06-01T12:00:00Z";
        options.saveFile = VeteranSave();
        std::string error;
        if (!app.Boot(options, error)) {
            Log::Error("bench: " + error);
            return false;
        }
        player = std::make_unique<AutoPlayer>(app.engine());
        player->SetOn(true);
        bool menu = false;
        GameC::onMenuLoad.Add([&menu] { menu = true; }, &key);
        GameC::onLevelEnd.Add([this](bool) { ended = true; }, &key);
        for (int i = 0; i < 600 && !menu; ++i) app.engine().RunFrames(1);
        GameC::onMenuLoad.RemoveByKey(&key);
        if (!menu || !GameC::inst()) return false;
        // The level state is static and keeps the last engine's value: wait for this level's start.
        bool started = false;
        GameC::onLevelStart.Add([&started] { started = true; }, &key);
        GameC::inst()->LoadLevel();
        for (int i = 0; i < 600 && !started; ++i) app.engine().RunFrames(1);
        GameC::onLevelStart.RemoveByKey(&key);
        return started;
    }
    ~StartedLevel() { GameC::onLevelEnd.RemoveByKey(&key); }
};

// The first level seed of the sim's seed 7 that the hero wins, so every run walks every loop. From the
// veteran's save: a first run's powers rarely beat the boss.
unsigned WinningSeed() {
    static unsigned seed = [] {
        SimOptions options;
        options.saveFile = VeteranSave();
        options.seed = 7;
        for (int i = 0; i < 32; ++i) {
            SimLevelResult r;
            std::string error;
            if (Simulator::RunLevel(options, i, r, error) && r.won) return r.seed;
        }
        return Simulator::LevelSeed(7, 0);
    }();
    return seed;
}

void BM_LevelHeadless(benchmark::State& state) {
    const unsigned seed = WinningSeed();
    double game = 0, wall = 0;
    int loops = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<StartedLevel>();
        if (!level->Start(seed)) {
            state.SkipWithError("the level did not start");
            return;
        }
        Engine& engine = level->app.engine();
        const double from = engine.time().time;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        while (!level->ended && engine.time().time - from < 3600) engine.RunFrames(1);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        game += engine.time().time - from;
        wall += std::chrono::duration<double>(t1 - t0).count();
        if (PlayerLoopController* loop = PlayerLoopController::registered()) loops = loop->loopCount + 1;
        level.reset();
        state.ResumeTiming();
    }
    state.counters["realtime_x"] = wall > 0 ? game / wall : 0;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["loops"] = loops;
}
BENCHMARK(BM_LevelHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FightFrame(benchmark::State& state) {
    const unsigned seed = WinningSeed();
    StartedLevel level;
    if (!level.Start(seed)) {
        state.SkipWithError("the level did not start");
        return;
    }
    Engine& engine = level.app.engine();
    struct Restore {
        ~Restore() { RenderSystem::animateUnseen = false; }
    } restore;
    RenderSystem::animateUnseen = state.range(0) != 0;
    MapController* map = MapController::registered();
    PlayerLoopController* loop = PlayerLoopController::registered();
    // Twenty enemies on the tile the hero reaches next, none of whom (nor the hero) can die.
    SlotNPC* slot = map->GetNextTile()->GetSlot<SlotNPC>();
    slot->ClearEnemies();
    const char* kinds[] = {"Goblin", "Bandit", "Skeleton", "Slime", "Witch"};
    for (int i = 0; i < 20; ++i) {
        GameObject* go = ObjectPool::Get().Spawn(kinds[i % 5], nullptr, slot->transform().position());
        auto* enemy = go->GetComponent<EnemyController>();
        slot->AddEnemy(enemy);
    }
    bool fighting = false;
    CombatController::onCombatStart.Add([&fighting] { fighting = true; }, &level.key);
    for (int i = 0; i < 60 * 60 && !fighting; ++i) engine.RunFrames(1);
    if (!fighting) {
        state.SkipWithError("no fight began");
        return;
    }
    loop->player->killable->GodMode();
    for (auto& e : slot->enemies) e->killable->GodMode();
    engine.RunSeconds(2);  // past the set-up: every fighter is taking turns
    for (auto _ : state) engine.RunFrames(1);
    state.counters["enemies"] = static_cast<double>(slot->enemies.size());
    CombatController::onCombatStart.RemoveByKey(&level.key);
}
BENCHMARK(BM_FightFrame)->ArgName("seen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lw
