#pragma once
// A real headless world for the enemy and zone tests: the shipped content with the zones' spawners quiet
// (no ordinary spawns, bosses, warnings or chests unless a test asks for them), the vehicle at the origin
// with no critical hits, and helpers to spawn enemies and to drive the run clock.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyMover.h"
#include "game/enemies/EnemySpriteController.h"
#include "game/support/ResolutionManager.h"
#include "game/run/TimerSystem.h"
#include "game/support/ObjectPooler.h"
#include "game/zones/EnemySpawner.h"
#include "game/zones/MapSpawner.h"
#include "tests/support/PlayerGame.h"

namespace EnemyTest {

class EnemyGame : public PlayerTest::PlayerGame {
public:
    explicit EnemyGame(const std::function<void(Game::GameContent&)>& tweak = {})
        : PlayerTest::PlayerGame([&](Game::GameContent& c) {
              TestSupport::QuietSpawners(c);
              // No weapons on the vehicle: the tests count the enemies they place and the waves send.
              c.weapons = {};
              if (tweak) tweak(c);
          }) {
        Player().Stats().Crit_Rate_Increase.Value(0);
        Player().Stats().Luck_Increase.Value(0);
    }

    Manager::EnemySpawner& Spawner() { return *Manager::EnemySpawner::Instance; }
    Game::MapSpawner* Waves() { return Spawner().currentMapSpawner; }

    // An enemy of the kind at `pos`, initialised as an ordinary enemy; `setup` may change its numbers first.
    Unit::Enemy& Spawn(const std::string& kind, Engine::Vector3 pos,
                       const std::function<void(Unit::Enemy&)>& setup = {}) {
        Unit::Enemy* e = Spawner().SpawnEmptyEnemy(kind, pos);
        if (setup) setup(*e);
        e->Init();
        return *e;
    }
    // The same, standing still.
    Unit::Enemy& SpawnStill(const std::string& kind, Engine::Vector3 pos) {
        return Spawn(kind, pos, [](Unit::Enemy& e) { e.enemyStats->MoveSpeed = 0.0f; });
    }

    // Run-clock ticks without game time passing (the timers do not move).
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Manager::TimerSystem::Instance->Tick();
    }
    // Frames until `seconds` of game time have passed.
    void GameSeconds(double seconds) {
        const double end = world.GetTime().time + seconds - 1e-6;
        while (world.GetTime().time < end) world.Step(FrameStep);
    }
    Support::ScreenRect Screen() const { return Manager::ResolutionManager::Instance->Edges(); }
};

}  // namespace EnemyTest
