/*
 * Runs endless spawning from values that change over time. Init resets the weights and starts the
 * timers; after that each tick raises the limits and draws one enemy kind, which ordinary spawns
 * and bosses share until the next draw. Ordinary spawning is a chain of one-shot timers, since the
 * gap between attempts changes with the rate, while bosses, chests and the minute step repeat at
 * fixed gaps. The config must be filled in before Init reads its start values.
 */
#include "game/zones/EndlessMapSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/common/RunContext.h"
#include "game/enemies/Enemy.h"
#include "game/support/Helper.h"
#include "game/zones/EnemySpawner.h"

namespace Game {

using Manager::EnemySpawner;

namespace {
// More attempts than this in one frame are not made up later: a frame that long is a stall, not play.
constexpr int MostSpawnsInAFrame = 64;
}  // namespace

void EndlessMapSpawner::Init() {
    for (EndlessSpawnSet& set : config.spawnSets) set.Reset();
    // Called here to draw the first kind from the reset weights. The growth it adds to the numbers
    // is overwritten by the start values below.
    CalCulateValue();
    currentMaxEnemyInMap = config.startMaxEnemyInMap;
    currentMultiple = 1.0f;
    currentEnemyPerSec = config.startEnemyPerSec;
    // A tick adds a sixtieth of the growth: 1.1 / 60 is about 0.0183, so 60 ticks take the
    // multiplier from 1 to 2.1.
    multipleStep = config.multiplierOnMinutes / 60.0f;
    currentCoinMultiple = config.startCoinMultiple;
    bossCount = 0;

    timers = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
    timers->Every(config.bossSpawnInterval, [this] { SpawnBoss(); });
    timers->Every(config.chestInterval, [] {
        if (auto* spawner = EnemySpawner::Get()) spawner->SpawnChestIngame();
    });
    timers->After(config.startWarningTime, [this] { Warning(); });
    nextSpawnAt = GetWorld().GetTime().time + currentInterval();
    timers->After(currentInterval(), [this] { SpawnEnemy(); });
    timers->Every(60.0f, [this] { OnAddMinutes(); });
}

void EndlessMapSpawner::CalCulateValue() {
    // Each bound may be passed by the last step, by less than one step.
    if (currentMaxEnemyInMap < config.maxMaxEnemyInMAp) currentMaxEnemyInMap += config.maxEnemyAddPerSec;
    if (currentEnemyPerSec < config.maxEnemyPerSec) currentEnemyPerSec += config.enemyPerSecAddedPerSec;
    currentMultiple += multipleStep;

    spawnWeights.clear();
    for (const EndlessSpawnSet& set : config.spawnSets)
        spawnWeights.emplace_back(&set.enemy, std::max(0.0f, set.currentPriority));
    const std::string* kind = Support::Helper::GetRandomByPercent(GetWorld().GetRandom(), spawnWeights);
    if (kind)
        currentEnemy = *kind;
    else
        currentEnemy.clear();
}

void EndlessMapSpawner::SpawnEnemy() {
    EnemySpawner* spawner = EnemySpawner::Get();
    // Every attempt due by now: at a high rate several fall in one frame.
    const double now = GetWorld().GetTime().time;
    int attempts = 0;
    // An attempt refused by the cap still moves the due time on, so spawns are not saved up for
    // when room appears. At 200 a second the gap is 0.005 s, and a 0.02 s frame makes about four
    // attempts.
    do {
        if (spawner && !currentEnemy.empty() &&
            static_cast<float>(spawner->CurrentEnemy()) < currentMaxEnemyInMap)
            spawner->SpawnEnemy(currentEnemy);
        nextSpawnAt += currentInterval();
        ++attempts;
    } while (nextSpawnAt <= now + 1e-9 && attempts < MostSpawnsInAFrame);
    ScheduleSpawn();
}

void EndlessMapSpawner::ScheduleSpawn() {
    if (!timers) return;
    const double now = GetWorld().GetTime().time;
    // Drops attempts left over from a frame that hit the limit, and keeps the delay below from
    // being negative.
    nextSpawnAt = std::max(nextSpawnAt, now);
    timers->After(static_cast<float>(nextSpawnAt - now), [this] { SpawnEnemy(); });
}

void EndlessMapSpawner::SpawnBoss() {
    EnemySpawner* spawner = EnemySpawner::Get();
    if (!spawner || currentEnemy.empty()) return;
    // The boss joins the active list, so it takes up room under the cap for ordinary spawns.
    if (Unit::Enemy* boss = spawner->SpawnEmptyEnemy(currentEnemy)) {
        boss->Init({.isBoss = true, .hpMul = config.hpMulti, .dmgMul = config.dmgMulti, .expMul = config.expMulti, .weightMulti = config.weightMulti, .scaleEnemy = 2.5f});
        ++bossCount;
    }
}

void EndlessMapSpawner::OnAddMinutes() {
    currentCoinMultiple += config.coinMultipleAddPerMin;
    for (EndlessSpawnSet& set : config.spawnSets) set.OnMinute();
}

void EndlessMapSpawner::Warning() {
    if (Game::RunContext* run = Game::Run()) run->StartWarning();
}

void EndlessMapSpawner::Stop() {
    // Timers go first, as their callbacks hold this object.
    if (timers) timers->Dispose();
    GetWorld().Destroy(GetGameObject());
}

void EndlessMapSpawner::OnDisable() {
    if (timers) timers->Dispose();
}

}  // namespace Game
