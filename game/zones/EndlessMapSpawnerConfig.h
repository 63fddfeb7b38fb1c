#pragma once
// The endless run's spawner template (content/spawners/endless.json): how the cap on enemies alive, the
// spawn rate, the enemy stat multiplier and the coin multiplier grow over the run, the bosses' multipliers,
// and the enemy kinds with their weights shifting minute by minute.
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"

namespace Manager {
class EnemyData;
}

namespace Game {

// One enemy kind of the endless run. Its weight is startPriority until the minute counter (1 at the start,
// raised every minute) reaches mintuteStartPriorityAdd; from then on it moves by prioriAddEachMinutes a
// minute, kept within 0 and maxPriority.
struct EndlessSpawnSet {
    std::string enemy;
    float startPriority = 1.0f;
    int mintuteStartPriorityAdd = 0;
    float prioriAddEachMinutes = 1.0f;
    float maxPriority = 100.0f;

    int currentMinutes = 1;
    float currentPriority = 1.0f;

    float CurrentPriority() const { return currentPriority; }
    // The start of a run: minute 1, the starting weight.
    void Reset();
    // A minute has passed.
    void OnMinute();
};

}  // namespace Game

namespace Data {

struct EndlessMapSpawnerConfig {
    float startWarningTime = 90.0f;
    float chestInterval = 20.0f;
    // The enemy stat multiplier grows by this much a minute (1 at the start).
    float multiplierOnMinutes = 1.1f;
    float bossSpawnInterval = 60.0f;
    // Cap on enemies alive at once: at the start, growth a second, and where it stops growing.
    float startMaxEnemyInMap = 50.0f;
    float maxEnemyAddPerSec = 0.5f;
    float maxMaxEnemyInMAp = 700.0f;
    // Spawn attempts a second: at the start, growth a second, and where it stops growing.
    float startEnemyPerSec = 1.0f;
    float enemyPerSecAddedPerSec = 0.2f;
    float maxEnemyPerSec = 200.0f;
    float hpMulti = 40.0f;
    float dmgMulti = 10.0f;
    float expMulti = 50.0f;
    float weightMulti = 20.0f;
    float startCoinMultiple = 1.0f;
    float coinMultipleAddPerMin = 0.5f;
    std::vector<Game::EndlessSpawnSet> spawnSets;

    // Kinds must be in the enemy catalogue and listed once each.
    static EndlessMapSpawnerConfig FromJson(const Engine::JsonNode& node, const Manager::EnemyData& enemies);
};

}  // namespace Data
