#pragma once
// A real headless world for the pickup tests: a run under way with the zones' spawners quiet and no
// critical hits, its start pickups swept away, short cuts to the pooler's ground lists and the vehicle, and
// enemies on demand.
#include <functional>
#include <vector>

#include <string>

#include "engine/core/Transform.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/pickups/ItemInGame.h"
#include "game/support/ResolutionManager.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/EnemyGame.h"
#include "tests/support/TestGame.h"

namespace PickupTest {

class PickupGame : public TestSupport::TestGame {
public:
    explicit PickupGame(const std::function<void(Game::GameContent&)>& tweak = {}, uint64_t seed = 1,
                        GameType run = GameType::Campaign)
        : TestGame(seed, TestSupport::Quietly(tweak)) {
        Player().Stats().Crit_Rate_Increase.Value(0);
        Gameplay().StartGame(run);
        Frames(1);
        ClearGround();
    }

    Unit::Player& Player() { return *scene.player; }
    Manager::GameplayManager& Gameplay() { return *Manager::GameplayManager::Instance; }
    Pooling::ObjectPooler& Pooler() { return *Pooling::ObjectPooler::Instance; }
    std::vector<Game::ItemInGame*>& Ground() { return Pooler().listItemInGames; }
    Support::ScreenRect Screen() { return Manager::ResolutionManager::Instance->Edges(); }
    Engine::Vector3 Vehicle() { return Player().GetTransform().Position(); }

    // An enemy of the kind at `pos`, standing still; a boss with the spawners' usual boss multipliers.
    // `setup` may change its numbers first.
    Unit::Enemy& SpawnEnemy(const std::string& kind, Engine::Vector3 pos, bool boss = false,
                            const std::function<void(Unit::Enemy&)>& setup = {}) {
        Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy(kind, pos);
        e->enemyStats->MoveSpeed = 0.0f;
        if (setup) setup(*e);
        if (boss)
            e->Init({.isBoss = true, .hpMul = 40.0f, .dmgMul = 10.0f, .expMul = 50.0f, .weightMulti = 20.0f, .scaleEnemy = 2.5f});
        else
            e->Init();
        return *e;
    }
    int CountOnGround(EItemInGame type) {
        int n = 0;
        for (const Game::ItemInGame* i : Ground()) n += i->type == type ? 1 : 0;
        return n;
    }

    // Returns every pickup on the ground to its pool.
    void ClearGround() {
        const std::vector<Game::ItemInGame*> all = Ground();
        for (Game::ItemInGame* item : all) item->Despawn();
    }
    bool OnGround(const Game::ItemInGame* item) {
        for (const Game::ItemInGame* i : Ground())
            if (i == item) return true;
        return false;
    }
    // Frames until the pickup has been applied and returned; false if it is still about after `maxFrames`.
    bool RunUntilApplied(const Game::ItemInGame* item, int maxFrames = 600) {
        return RunUntil([&] { return !OnGround(item); }, maxFrames);
    }
};

}  // namespace PickupTest
