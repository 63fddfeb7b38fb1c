// The whole game frame late in a run, without drawing: the run manager, the spawner and 500 enemies
// crowding the vehicle, every weapon the scene has at its top level firing, 1,000 player bullets in
// flight, 1,000 pickups on the ground, physics and the interface. The vehicle cannot be hurt and the
// enemies cannot die, so the scene stays as scripted; between frames (outside the timing) the bullets are
// topped up to 1,000 from the weapons' own pools, as a crowd of hits would leave them.
//
// First line: enemies, bullets, pickups and live damage numbers during the timed frames (on average), the
// median frame time in milliseconds and the allocations per frame (counted by the operator new below,
// after the pools have grown). Google Benchmark's timing of the same frame follows.
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/autopilot/AutoplayRun.h"
#include "game/enemies/Enemy.h"
#include "game/pickups/Pickups.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"
#include "game/skills/ActiveSkill.h"
#include "game/skills/SkillController.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/zones/EnemySpawner.h"

namespace {

using Bench::allocationCount;
// With HOLDOUT_ALLOC_TRACE set, the call stack of every allocation in the timed frames goes to stderr
// (resolve the addresses with addr2line -f -C -e bench_frame).
bool traceAllocations = false;

void TraceAllocation(std::size_t size) {
    if (!traceAllocations) return;
    traceAllocations = false;  // backtrace may allocate the first time it runs
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "alloc %zu bytes:\n", size);
    backtrace_symbols_fd(frames, n, 2);
    traceAllocations = true;
}

}  // namespace

namespace {

constexpr int EnemyCount = 500;
constexpr int BulletCount = 1000;
constexpr int PickupCount = 1000;
constexpr float Step = 1.0f / 60.0f;

class LateRun {
public:
    LateRun() {
        Engine::Log::SetLevel(spdlog::level::err);
        Engine::ContentErrors errors;
        content = Game::GameContent::Load(Engine::DefaultContentDir(), errors);
        // Only what is placed here: no waves, bosses or breakable chests, and a zone that never ends.
        for (Data::MapSpawnerConfig& s : content.zones.mapSpawners) {
            s.startMaxEnemyInMap = s.endMaxEnemyInMap = 0.0f;
            s.bossInterval = 1e6f;
            s.chestDropInterval = 1000000;
        }
        content.zones.zoneTimePlay = 1000000;
        // The pickups stay on the ground as laid out.
        content.player.baseAbsorbRange = 0.0f;

        Game::SceneServices services;
        services.store = Engine::PreferenceStore::InMemory();
        services.zone = 1;
        scene = Game::BuildScene(world, content, std::move(services));
        world.Step(Step);
        Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
        scene.player->SetImortal();

        // Every weapon the scene has, at its top level.
        Manager::SkillController& skills = *Manager::SkillController::Instance;
        for (EActiveSkill a : Utils::EnumValues<EActiveSkill>()) {
            const std::string code(Utils::EnumName(a));
            if (!skills.HasComponent(code)) continue;
            const int top = skills.GetMaxLevel(code);
            while (skills.GetCurrentLevel(code) < top) skills.AddSkillByString(code);
        }
        for (const auto& [a, skill] : skills.activeSkillDict) weapons.push_back(skill);

        const std::vector<std::string> kinds{"enemy_walker", "enemy_runner", "enemy_bat", "enemy_brute"};
        for (int i = 0; i < EnemyCount; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;
            const float radius = 3.0f + 0.02f * static_cast<float>(i);
            Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy(
                kinds[static_cast<size_t>(i) % kinds.size()],
                {radius * std::cos(angle), radius * std::sin(angle), 0.0f});
            // Ordinary enemies that no number of hits can kill.
            if (e) e->Init({.hpMul = 1e9f});
        }
        for (int i = 0; i < PickupCount; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f + 1.0f;
            const float radius = 4.0f + 0.02f * static_cast<float>(i);
            Game::Pickups::SpawnExp({radius * std::cos(angle), radius * std::sin(angle), 0.0f}, 1 + i % 25);
        }
        TopUpBullets();
        // Pools grow to the scene's size.
        for (int i = 0; i < 600; ++i) Frame();
    }

    void TopUpBullets() {
        if (weapons.empty()) return;
        int live = Bullets();
        for (int i = 0; live < BulletCount; ++i, ++live) {
            Skill::ActiveSkill* weapon = weapons[static_cast<size_t>(i) % weapons.size()];
            const Engine::Vector3 at = scene.player->GetTransform().Position();
            const float angle = static_cast<float>(shot++ % 360) * 7.0f;
            if (auto* b = Support::Helper::Spawn<Bullet::PlayerBullet>(weapon->bulletPrefabs, at, angle))
                weapon->InitBullet(*b);
        }
    }

    int Bullets() const {
        const Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
        int n = 0;
        std::vector<std::string> seen;
        for (const Skill::ActiveSkill* w : weapons) {
            if (std::find(seen.begin(), seen.end(), w->bulletPrefabs) != seen.end()) continue;
            seen.push_back(w->bulletPrefabs);
            if (const auto* pool = pooler.FindPool(w->bulletPrefabs))
                n += static_cast<int>(pool->activeList.size());
        }
        return n;
    }

    // One scripted frame: the bullets topped up, then the game's frame.
    void Frame() {
        TopUpBullets();
        world.Step(Step);
    }

    Engine::World world{7};
    Game::GameContent content;
    Game::Scene scene;
    std::vector<Skill::ActiveSkill*> weapons;
    int shot = 0;
};

void BM_LateRunFrame(benchmark::State& state) {
    LateRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.TopUpBullets();
        state.ResumeTiming();
        run.world.Step(Step);
    }
    state.counters["enemies"] = Manager::EnemySpawner::Instance->CurrentEnemy();
    state.counters["weapons"] = static_cast<double>(run.weapons.size());
}

void PrintLine() {
    LateRun run;
    constexpr int Frames = 600;
    std::vector<double> ms;
    ms.reserve(Frames);
    std::uint64_t allocations = 0;
    long long bullets = 0;
    long long pickups = 0;
    long long numbers = 0;
    const bool trace = std::getenv("HOLDOUT_ALLOC_TRACE") != nullptr;
    if (trace) Bench::onAllocation = TraceAllocation;
    for (int i = 0; i < Frames; ++i) {
        run.TopUpBullets();
        bullets += run.Bullets();
        pickups += static_cast<long long>(Pooling::ObjectPooler::Instance->listItemInGames.size());
        const std::uint64_t before = allocationCount;
        traceAllocations = trace;
        const auto t0 = std::chrono::steady_clock::now();
        run.world.Step(Step);
        const auto t1 = std::chrono::steady_clock::now();
        traceAllocations = false;
        allocations += allocationCount - before;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        const Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
        if (const auto* pool = pooler.FindPool(pooler.textDamagePrefabs))
            numbers += static_cast<long long>(pool->activeList.size());
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "enemies=%d bullets=%lld pickups=%lld numbers=%lld frame_ms=%.3f allocs_per_frame=%.1f weapons=%zu\n",
        Manager::EnemySpawner::Instance->CurrentEnemy(), bullets / Frames, pickups / Frames, numbers / Frames,
        ms[ms.size() / 2], static_cast<double>(allocations) / Frames, run.weapons.size());
    std::fflush(stdout);
}

}  // namespace

BENCHMARK(BM_LateRunFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

int main(int argc, char** argv) {
    PrintLine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
