#pragma once
// The endless run's spawner, placed under the enemy spawner for one endless run from the endless template.
// It has no zone time and no last wave: every tick the cap on enemies alive, the spawn rate and the enemy
// stat multiplier grow, and a kind is drawn by the current weights; every minute the coin multiplier grows
// and the kinds' weights shift. Game-time timers send ordinary spawns at the current rate (under the cap),
// a boss of the drawn kind every bossSpawnInterval (beyond the cap), a breakable chest every chestInterval,
// the boss warning once at startWarningTime, and the minute step.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Timers.h"
#include "game/zones/EndlessMapSpawnerConfig.h"

namespace Game {

class EndlessMapSpawner : public Engine::Component {
public:
    // The endless template; its spawn sets carry this run's minute counters and weights.
    Data::EndlessMapSpawnerConfig config;

    void Init();
    void OnTick() { CalCulateValue(); }
    void CalCulateValue();
    void SpawnEnemy();
    void SpawnBoss();
    void OnAddMinutes();
    // Disposes the timers and destroys the spawner.
    void Stop();

    float CurrentMultiple() const { return currentMultiple; }
    float CurrentCoinMultiple() const { return currentCoinMultiple; }
    float CurrentMaxEnemyInMap() const { return currentMaxEnemyInMap; }
    float CurrentEnemyPerSec() const { return currentEnemyPerSec; }
    float currentInterval() const { return 1.0f / currentEnemyPerSec; }
    // Empty when every kind's weight is 0 this second.
    const std::string& CurrentEnemy() const { return currentEnemy; }
    // How many bosses the timer has sent this run.
    int BossCount() const { return bossCount; }

protected:
    void OnDisable() override;

private:
    void ScheduleSpawn();
    void Warning();

    float currentMaxEnemyInMap = 0.0f;
    float currentEnemyPerSec = 1.0f;
    float currentMultiple = 1.0f;
    float multipleStep = 0.0f;
    float currentCoinMultiple = 1.0f;
    std::string currentEnemy;
    int bossCount = 0;
    // The weight of each kind this second (a Helper weight table), kept from tick to tick.
    std::vector<std::pair<const std::string*, float>> spawnWeights;
    // Game time at which the next ordinary spawn attempt is due.
    double nextSpawnAt = 0.0;
    std::unique_ptr<Engine::TimerGroup> timers;
};

}  // namespace Game
