#pragma once
// The campaign's wave spawner, placed under the enemy spawner for one run from the zone's template. Four
// game-time timers drive it: ordinary spawns at the current interval (under the cap on enemies alive), a
// boss every bossInterval, the boss warning at startWarningTime and a breakable chest every
// chestDropInterval. Every tick it recalculates its numbers from the run's progress; when the zone time is
// over it sends the last wave, one boss of every kind.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Timers.h"
#include "game/zones/MapSpawnerConfig.h"

namespace Game {

class MapSpawner : public Engine::Component {
public:
    // The zone's template.
    Data::MapSpawnerConfig config;

    void Init();
    void OnTick() { CalculateValue(); }
    void CalculateValue();
    void SpawnEnemy();
    // A boss of the kind at a spawn position, with the template's boss multipliers, drawn 2.5 times larger.
    void SpawnBoss(const std::string& kind);
    void SpawnLastWave();
    // Disposes the timers and destroys the spawner.
    void Stop();

    float InZoneMultiple() const { return inZoneMultiple; }
    float CurrentMaxEnemyInMap() const { return currentMaxEnemyInMap; }
    float CurrentSpawnInterval() const { return currentSpawnInterval; }
    // Empty when every kind's weight is 0 at this moment.
    const std::string& CurrentEnemyToSpawn() const { return currentEnemyToSpawn; }

protected:
    void OnDisable() override;

private:
    void ScheduleSpawn();
    void Warning();

    float inZoneMultiple = 1.0f;
    float currentMaxEnemyInMap = 0.0f;
    float currentSpawnInterval = 1.0f;
    std::string currentEnemyToSpawn;
    // The weight of each kind of the template this tick (a Helper weight table), kept from tick to tick.
    std::vector<std::pair<const std::string*, float>> spawnWeights;
    // Game time at which the next ordinary spawn is due.
    double nextSpawnAt = 0.0;
    std::unique_ptr<Engine::TimerGroup> timers;
};

}  // namespace Game
