// The hardest frame of the game: an endless run late enough that its spawner holds the field at its cap of
// 700 enemies, with the vehicle's weapons at their top level firing into the crowd. Everything is the real
// game frame without drawing: the endless spawner trying to spawn 200 a second against the cap, the enemies
// walking at the vehicle, the bullets, pickups, physics and the interface. The vehicle cannot be hurt and
// the enemies are too tough to die, so the field stays at the cap.
//
// First line: enemies during the timed frames, the median frame time in milliseconds and the allocations
// per frame (counted by the operator new below, once the pools have grown). Google Benchmark's timing of
// the same frame follows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"
#include "game/skills/ActiveSkill.h"
#include "game/skills/SkillController.h"
#include "game/zones/EndlessMapSpawner.h"
#include "game/zones/EnemySpawner.h"

namespace {
constexpr float Step = 1.0f / 60.0f;

class EndlessAtCap {
public:
    EndlessAtCap() {
        Engine::Log::SetLevel(spdlog::level::err);
        Engine::ContentErrors errors;
        content = Game::GameContent::Load(Engine::DefaultContentDir(), errors);
        // Late in the run: the cap and the rate at their bounds from the start, no bosses or chests.
        Data::EndlessMapSpawnerConfig& endless = content.zones.endlessSpawner;
        endless.startMaxEnemyInMap = endless.maxMaxEnemyInMAp;
        endless.startEnemyPerSec = endless.maxEnemyPerSec;
        endless.bossSpawnInterval = 1e6f;
        endless.chestInterval = 1e6f;
        endless.startWarningTime = 1e6f;
        // Enemies that no number of hits can kill keep the field full; they do no harm either, since the
        // shield's end takes the vehicle's immortality away.
        for (Data::EnemyTemplate& kind : content.enemies.listEnemy) {
            kind.enemyStats.Hp *= 1e9f;
            kind.enemyStats.Damage = 0.0f;
        }

        Game::SceneServices services;
        services.store = Engine::PreferenceStore::InMemory();
        scene = Game::BuildScene(world, content, std::move(services));
        world.Step(Step);
        Manager::GameplayManager::Instance->StartGame(GameType::Endless);
        scene.player->SetImortal();
        // No level-up screen stops the frame.
        Manager::GameplayManager::Instance->LockExp();

        // The vehicle's weapons: every one the scene has, at its top level.
        Manager::SkillController& skills = *Manager::SkillController::Instance;
        for (EActiveSkill a : Utils::EnumValues<EActiveSkill>()) {
            const std::string code(Utils::EnumName(a));
            if (!skills.HasComponent(code)) continue;
            const int top = skills.GetMaxLevel(code);
            while (skills.GetCurrentLevel(code) < top) skills.AddSkillByString(code);
        }
        weapons = static_cast<int>(skills.activeSkillDict.Count());
        // The field fills to the cap and the pools grow to it.
        for (int i = 0; i < 1200; ++i) world.Step(Step);
    }

    Engine::World world{7};
    Game::GameContent content;
    Game::Scene scene;
    int weapons = 0;
};

void BM_EndlessAtCapFrame(benchmark::State& state) {
    EndlessAtCap run;
    for (auto _ : state) run.world.Step(Step);
    state.counters["enemies"] = Manager::EnemySpawner::Instance->CurrentEnemy();
    state.counters["weapons"] = run.weapons;
}

void PrintLine() {
    EndlessAtCap run;
    constexpr int Frames = 600;
    std::vector<double> ms;
    ms.reserve(Frames);
    std::uint64_t allocations = 0;
    long long enemies = 0;
    for (int i = 0; i < Frames; ++i) {
        enemies += Manager::EnemySpawner::Instance->CurrentEnemy();
        const std::uint64_t before = Bench::allocationCount;
        const auto t0 = std::chrono::steady_clock::now();
        run.world.Step(Step);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += Bench::allocationCount - before;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (Manager::GameplayManager::Instance->State() != GameState::Gameplay)
        std::fprintf(stderr, "bench_endless: the run stopped during the timed frames\n");
    std::printf("enemies=%lld frame_ms=%.3f allocs_per_frame=%.1f weapons=%d\n", enemies / Frames,
                ms[ms.size() / 2], static_cast<double>(allocations) / Frames, run.weapons);
    std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_EndlessAtCapFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

int main(int argc, char** argv) {
    PrintLine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
