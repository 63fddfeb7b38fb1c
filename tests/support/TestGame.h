#pragma once
// A real game world built headless from the shipped content, with a seeded random generator and a fixed
// frame step. Each test builds its own, so every manager's Instance is fresh.
#include <cstdint>
#include <functional>

#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/core/World.h"
#include "game/scene/GameContent.h"
#include "game/scene/Scene.h"

namespace TestSupport {

class TestGame {
public:
    // `tweak` may change the loaded content before the scene is built.
    explicit TestGame(uint64_t seed = 1, const std::function<void(Game::GameContent&)>& tweak = {});

    Engine::World world;
    Engine::HeadlessLoop loop;
    Game::GameContent content;
    Game::Scene scene;

    static constexpr float FrameStep = 1.0f / 60.0f;

    void Frames(int n) { loop.RunFrames(n); }
    // Runs frames until `seconds` of game time have passed (time must be running).
    void GameSeconds(float seconds);
    // Runs frames until the condition holds; false if it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60 * 10) {
        return loop.RunUntil(condition, maxFrames);
    }
};

// The shipped content, loaded once per test binary and checked to be free of errors.
const Game::GameContent& ShippedContent();

// The zones' spawners made silent: no waves, bosses, warnings or chests unless a test places enemies.
inline void QuietSpawners(Game::GameContent& c) {
    for (Data::MapSpawnerConfig& s : c.zones.mapSpawners) {
        s.startMaxEnemyInMap = 0.0f;
        s.endMaxEnemyInMap = 0.0f;
        s.bossInterval = 100000.0f;
        s.startWarningTime = 100000;
        s.chestDropInterval = 100000;
    }
}

// The content with its spawners quiet, then `tweak`.
inline std::function<void(Game::GameContent&)> Quietly(std::function<void(Game::GameContent&)> tweak) {
    return [tweak = std::move(tweak)](Game::GameContent& c) {
        QuietSpawners(c);
        if (tweak) tweak(c);
    };
}

}  // namespace TestSupport
