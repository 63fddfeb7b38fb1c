/*
 * Sends enemies into a run at a pace, up to a cap and of a kind that follow the run's progress.
 * CalculateValue works these out, and the timer callbacks set up in Init use the latest results
 * when they fire. Ordinary spawns schedule one another singly because their interval changes,
 * while bosses and chests repeat at fixed intervals. The callbacks refer to this object, so its
 * timers are disposed when it is disabled or stopped.
 */
#include "game/zones/MapSpawner.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/common/RunContext.h"
#include "game/support/Helper.h"
#include "game/zones/EnemySpawner.h"

namespace Game {

using Manager::EnemySpawner;

void MapSpawner::Init() {
    // Comes first because the delay of the first spawn is taken from its result.
    CalculateValue();
    timers = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
    nextSpawnAt = GetWorld().GetTime().time + currentSpawnInterval;
    timers->After(currentSpawnInterval, [this] { SpawnEnemy(); });
    timers->Every(config.bossInterval, [this] { SpawnBoss(currentEnemyToSpawn); });
    timers->After(static_cast<float>(config.startWarningTime), [this] { Warning(); });
    timers->Every(static_cast<float>(config.chestDropInterval), [] {
        if (auto* spawner = EnemySpawner::Get()) spawner->SpawnChestIngame();
    });
}

void MapSpawner::CalculateValue() {
    const Game::RunContext* gm = Game::Run();
    const float t = std::clamp(gm ? gm->CurrentTimeEvaluate() : 0.0f, 0.0f, 1.0f);
    // Straight line over progress: with an end multiple of 2, t = 0.5 gives 1.5. The cap works
    // alike, so 40 to 120 gives 80 halfway.
    inZoneMultiple = 1.0f + t * (config.zoneEndTimeMultiple - 1.0f);
    currentMaxEnemyInMap =
        config.startMaxEnemyInMap + t * (config.endMaxEnemyInMap - config.startMaxEnemyInMap);
    // At least one spawn attempt per second.
    const float rate = std::max(config.spawnIntervalCurve.Evaluate(t) * config.MaxEnemyInSec, 1.0f);
    // With MaxEnemyInSec 4 and a curve value of 0.5 the rate is 2 and the interval 0.5 seconds.
    // The floor of 1 also rules out a division by zero.
    currentSpawnInterval = 1.0f / rate;

    // The kinds by their names' places in the template, in a table kept from tick to tick.
    spawnWeights.clear();
    // The table points at the names inside config, so changing that list makes the pointers stale
    // until the next rebuild.
    for (const EnemyInLevel& e : config.enemyInLevels)
        spawnWeights.emplace_back(&e.enemy, std::max(0.0f, e.curvePriority.Evaluate(t)));
    const std::string* kind = Support::Helper::GetRandomByPercent(GetWorld().GetRandom(), spawnWeights);
    // An empty name makes both SpawnEnemy and the boss timer skip their turn.
    if (kind)
        currentEnemyToSpawn = *kind;
    else
        currentEnemyToSpawn.clear();
}

void MapSpawner::SpawnEnemy() {
    EnemySpawner* spawner = EnemySpawner::Get();
    if (spawner && !currentEnemyToSpawn.empty() &&
        static_cast<float>(spawner->CurrentEnemy()) < currentMaxEnemyInMap)
        spawner->SpawnEnemy(currentEnemyToSpawn);
    // Runs even when nothing was spawned; otherwise one full map would end the chain of spawns.
    ScheduleSpawn();
}

void MapSpawner::ScheduleSpawn() {
    if (!timers) return;
    // Due one interval after the last one was due, so the frames between do not slow the rate down.
    const double now = GetWorld().GetTime().time;
    // Due at 10.0 with interval 0.5 and now 10.02, the next is due at 10.5, a delay of 0.48. After
    // a longer gap the due time becomes now, so missed spawns do not pile up.
    nextSpawnAt = std::max(nextSpawnAt + currentSpawnInterval, now);
    timers->After(static_cast<float>(nextSpawnAt - now), [this] { SpawnEnemy(); });
}

// The cap on enemies alive is not consulted here, so bosses come even on a full map.
void MapSpawner::SpawnBoss(const std::string& kind) {
    EnemySpawner* spawner = EnemySpawner::Get();
    if (!spawner || kind.empty()) return;
    if (Unit::Enemy* boss = spawner->SpawnEmptyEnemy(kind))
        boss->Init({.isBoss = true, .hpMul = config.hpMulti, .dmgMul = config.dmgMulti, .expMul = config.expMulti, .weightMulti = config.weightMulti, .scaleEnemy = 2.5f});
}

void MapSpawner::Warning() {
    if (Game::RunContext* run = Game::Run()) run->StartWarning();
}

void MapSpawner::SpawnLastWave() {
    // Ends the ordinary spawns and the boss timer before the last bosses are sent.
    if (timers) timers->Dispose();
    for (const EnemyInLevel& e : config.enemyInLevels) SpawnBoss(e.enemy);
}

void MapSpawner::Stop() {
    if (timers) timers->Dispose();
    GetWorld().Destroy(GetGameObject());
}

void MapSpawner::OnDisable() {
    if (timers) timers->Dispose();
}

}  // namespace Game
