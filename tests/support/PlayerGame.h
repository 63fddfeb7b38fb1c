#pragma once
// A real headless world built from the shipped content with the player's services in the test's hands: the
// preference store (in memory unless one is given) and the clock of the profile's day rules.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/DataPlayer.h"
#include "game/common/DateTime.h"
#include "game/player/Player.h"
#include "game/player/ProfileStore.h"
#include "game/common/Constant.h"
#include "game/run/GameplayManager.h"
#include "game/run/TimerSystem.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"
#include "tests/support/PlayerTestSupport.h"
#include "tests/support/TestGame.h"

namespace PlayerTest {

class PlayerGame {
public:
    static constexpr float FrameStep = 1.0f / 60.0f;

    explicit PlayerGame(const std::function<void(Game::GameContent&)>& tweak = {},
                        std::unique_ptr<Engine::PreferenceStore> store = nullptr)
        : content(TestSupport::ShippedContent()) {
        if (tweak) tweak(content);
        Game::SceneServices services;
        services.store = store ? std::move(store) : Engine::PreferenceStore::InMemory();
        services.clock = [this] { return now; };
        scene = Game::BuildScene(world, content, std::move(services));
        world.Step(FrameStep);  // the scene starts: the player initialises
    }
    PlayerGame(const PlayerGame&) = delete;
    PlayerGame& operator=(const PlayerGame&) = delete;

    Unit::Player& Player() { return *scene.player; }
    Manager::GameplayManager& Gameplay() { return *Manager::GameplayManager::Instance; }
    Unit::ProfileStore& Profile() { return *scene.profile; }
    std::string StoredDocument() {
        return scene.profile->Store().GetString(Utils::Constant::PLAYER_DATA).value_or("");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(FrameStep);
    }
    // Frames until `seconds` of real time have passed.
    void RealSeconds(float seconds) { Frames(static_cast<int>(seconds / FrameStep + 0.5f)); }
    void StartRun(GameType type = GameType::Campaign) {
        Gameplay().StartGame(type);
        Frames(1);
    }

    // The world first: its services (the profile's store) hold a clock that reads `now`.
    Utils::DateTime now = Utc(2026, 3, 1, 12);
    Engine::World world{1};
    Game::GameContent content;
    Game::Scene scene;
};

}  // namespace PlayerTest
