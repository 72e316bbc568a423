// One frame of a busy level: 500 objects, 1,000 routines and 1,000 position tweens. Budget: 200 us per
// frame (docs/performance.md). BM_TweenFrame measures the tweens alone (budget: well under 100 us).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw {
namespace {

constexpr int kObjects = 500;
constexpr float kLongEnough = 1e6f;  // seconds: no tween ends while it is measured

Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

Routine EveryTwentiethSecond(int* counter) {
    for (;;) {
        ++*counter;
        co_await WaitSeconds{0.05};
    }
}

std::vector<GameObject*> MakeScene() {
    std::vector<GameObject*> objects;
    GameObject* level = GameObject::Create("Level");
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = GameObject::Create("Thing", &level->transform());
        go->transform().SetLocalPosition({static_cast<float>(i % 25), 0, static_cast<float>(i / 25)});
        objects.push_back(go);
    }
    return objects;
}

// Two position tweens per object, one per axis, so both write every frame.
void StartTweens(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        Tweens::LocalMoveX(go->transform(), 100, kLongEnough).SetEase(Ease::OutQuad);
        Tweens::LocalMoveY(go->transform(), 50, kLongEnough).SetEase(Ease::OutQuad);
    }
}

void BM_EngineFrame(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    std::vector<GameObject*> objects = MakeScene();
    int frames = 0, timed = 0;
    for (GameObject* go : objects) {
        engine->routines().Start(EveryFrame(&frames), go);
        engine->routines().Start(EveryTwentiethSecond(&timed), go);
    }
    StartTweens(objects);
    engine->RunFrames(10);  // past the first frame's start-ups
    for (auto _ : state) engine->Tick(Time::kFixedStep);
    benchmark::DoNotOptimize(objects.back()->transform().localPosition());
    state.counters["routines"] = engine->routines().runningCount();
    state.counters["tweens"] = TweenManager::Get().activeCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_TweenFrame(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    std::vector<GameObject*> objects = MakeScene();
    StartTweens(objects);
    engine->RunFrames(10);
    for (auto _ : state) engine->Tick(Time::kFixedStep);
    benchmark::DoNotOptimize(objects.back()->transform().localPosition());
    state.counters["tweens"] = TweenManager::Get().activeCount();
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lw
