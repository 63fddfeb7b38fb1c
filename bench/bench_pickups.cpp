// Frame cost of a campaign run against the number of pickups lying on the ground: the shipped scene,
// headless, with N experience pickups and coins scattered on and around the screen (each advanced by the
// pooler every frame, off-screen ones hidden), plus one frame in which a magnet calls every experience
// pickup in at once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/pickups/Pickups.h"
#include "game/run/GameplayManager.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace {

struct PickupField {
    explicit PickupField(int count) {
        Engine::Log::SetLevel(spdlog::level::err);
        Engine::ContentErrors errors;
        content = Game::GameContent::Load(Engine::DefaultContentDir(), errors);
        for (Data::MapSpawnerConfig& s : content.zones.mapSpawners) {
            s.startMaxEnemyInMap = s.endMaxEnemyInMap = 0.0f;
            s.bossInterval = 1e6f;
            s.chestDropInterval = 1000000;
        }
        // Nothing is drawn in on its own: the field stays as laid out.
        content.player.baseAbsorbRange = 0.0f;
        Game::SceneServices services;
        services.store = Engine::PreferenceStore::InMemory();
        scene = Game::BuildScene(world, content, std::move(services));
        world.Step(step);
        Manager::GameplayManager::Instance->StartGame(GameType::Campaign);
        for (int i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;
            const float radius = 2.0f + 0.03f * static_cast<float>(i % 1000);
            const Engine::Vector3 at{radius * std::cos(angle), radius * std::sin(angle), 0.0f};
            if (i % 4 == 0)
                Game::Pickups::SpawnItemIngame(at, 1, EItemInGame::Small_Coin);
            else
                Game::Pickups::SpawnExp(at, 1 + i % 25);
        }
        world.Step(step);
    }

    Engine::World world{7};
    Game::GameContent content;
    Game::Scene scene;
    static constexpr float step = 1.0f / 60.0f;
};

void BM_FrameWithPickups(benchmark::State& state) {
    PickupField field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.world.Step(PickupField::step);
    state.counters["pickups"] = static_cast<double>(Pooling::ObjectPooler::Instance->listItemInGames.size());
}

// Every experience pickup flying in at once after a magnet.
void BM_FrameWithPickupsFlying(benchmark::State& state) {
    PickupField field(static_cast<int>(state.range(0)));
    Manager::GameplayManager::Instance->ReviceItem(EItemInGame::Magnetic, 0);
    field.world.Step(PickupField::step);
    for (auto _ : state) field.world.Step(PickupField::step);
    state.counters["pickups"] = static_cast<double>(Pooling::ObjectPooler::Instance->listItemInGames.size());
}

}  // namespace

BENCHMARK(BM_FrameWithPickups)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithPickupsFlying)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20);

BENCHMARK_MAIN();
