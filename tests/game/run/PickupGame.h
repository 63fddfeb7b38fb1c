#pragma once
// A real headless world for the pickup tests: a campaign run under way, its start pickups swept away, and
// short cuts to the pooler's ground lists and the vehicle.
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/run/ItemInGame.h"
#include "game/run/ResolutionManager.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "tests/support/TestGame.h"

namespace PickupTest {

class PickupGame : public TestSupport::TestGame {
public:
    explicit PickupGame(const std::function<void(Game::GameContent&)>& tweak = {}, uint64_t seed = 1,
                        GameType run = GameType::Campaign)
        : TestGame(seed, tweak) {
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
