// Frame cost of a campaign run against the number of enemies on the field: the shipped scene, headless,
// with N enemies of the zone's kinds crowding in on the vehicle (walking, animating, pushing each other
// apart and counting down their contact damage). The vehicle cannot be hurt, so the crowd stays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"
#include "game/zones/EnemySpawner.h"

namespace {

void BM_FrameWithEnemies(benchmark::State& state) {
    Engine::Log::SetLevel(spdlog::level::err);
    Engine::ContentErrors errors;
    Game::GameContent content = Game::GameContent::Load(Engine::DefaultContentDir(), errors);
    // Only the enemies placed here: the waves themselves stay quiet.
    for (Data::MapSpawnerConfig& s : content.zones.mapSpawners) {
        s.startMaxEnemyInMap = s.endMaxEnemyInMap = 0.0f;
        s.bossInterval = 1e6f;
    }
    Engine::World world(7);
    Game::SceneServices services;
    services.store = Engine::PreferenceStore::InMemory();
    Game::Scene scene = Game::BuildScene(world, content, std::move(services));
    const float step = 1.0f / 60.0f;
    world.Step(step);
    Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
    scene.player->SetImortal();

    const std::vector<std::string> kinds{"enemy_walker", "enemy_runner", "enemy_bat", "enemy_brute"};
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;
        const float radius = 3.0f + 0.05f * static_cast<float>(i % 120);
        Manager::EnemySpawner::Instance->SpawnEnemy(
            kinds[static_cast<size_t>(i) % kinds.size()],
            {radius * std::cos(angle), radius * std::sin(angle), 0.0f});
    }
    for (int i = 0; i < 120; ++i) world.Step(step);  // the crowd settles around the vehicle

    for (auto _ : state) world.Step(step);
    state.counters["enemies"] = static_cast<double>(Manager::EnemySpawner::Instance->CurrentEnemy());
}

}  // namespace

BENCHMARK(BM_FrameWithEnemies)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
