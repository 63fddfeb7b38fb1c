/*
 * Plays zone 1 with a few spawn numbers replaced and checks the pace of spawning, the cap, bosses,
 * the warning, the last wave, victory and chests. Zone1 wraps the changes in a callback that edits
 * the content handed to EnemyGame; StartRun then creates the waves that Waves() returns. Tests
 * that need real spawns advance with GameSeconds, while those that only read values at a point of
 * the run use Ticks. Results are read mainly from the spawner's list of active enemies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/support/Helper.h"
#include "game/ui/UIManager.h"
#include "tests/support/EnemyGame.h"

using EnemyTest::EnemyGame;

namespace {

// Zone 1's template with the given spawn numbers; the rest stays quiet.
std::function<void(Game::GameContent&)> Zone1(const std::function<void(Data::MapSpawnerConfig&)>& change,
                                              int zoneTime = 300) {
    // Captured by value, so the returned callback owns its copy of change and does not refer to a
    // temporary that is gone when it runs.
    return [=](Game::GameContent& c) {
        c.zones.zoneTimePlay = zoneTime;
        change(c.zones.mapSpawners.at(0));
    };
}

std::vector<Unit::Enemy*> Bosses(EnemyGame& g) {
    std::vector<Unit::Enemy*> out;
    for (Unit::Enemy* e : g.Spawner().listActiveEnemy)
        if (e->IsBoss()) out.push_back(e);
    return out;
}

void KillAll(EnemyGame& g, const std::function<bool(Unit::Enemy&)>& which) {
    // Killing an enemy takes it off the active list, so the loop walks a copy.
    std::vector<Unit::Enemy*> list = g.Spawner().listActiveEnemy;
    for (Unit::Enemy* e : list)
        if (which(*e)) e->TakeDamage(1e9f);
}

}  // namespace

TEST(MapSpawner, SpawnIntervalFollowsTheCurveWithAtLeastOneAttemptPerSecond) {
    struct Case {
        float maxEnemyInSec;
        float curve;
        float interval;
    };
    // The rate is MaxEnemyInSec times the curve, raised to at least 1, and the interval is its
    // inverse: 4 x 0.5 = 2 gives 0.5 s, while 6 x 0.1 = 0.6 is raised to 1 and gives 1 s.
    for (Case c :
         {Case{0.5f, 1.0f, 1.0f}, Case{4.0f, 1.0f, 0.25f}, Case{4.0f, 0.5f, 0.5f}, Case{6.0f, 0.1f, 1.0f}}) {
        EnemyGame g(Zone1([&](Data::MapSpawnerConfig& s) {
            s.MaxEnemyInSec = c.maxEnemyInSec;
            s.spawnIntervalCurve = Engine::Curve::Constant(c.curve);
            // Far above the 40 enemies of the fastest case, so the cap cannot hide the pace.
            s.startMaxEnemyInMap = s.endMaxEnemyInMap = 1000.0f;
        }));
        g.StartRun();
        g.Player().SetImortal();
        ASSERT_NE(g.Waves(), nullptr);
        EXPECT_FLOAT_EQ(g.Waves()->CurrentSpawnInterval(), c.interval) << c.maxEnemyInSec << " x " << c.curve;
        // Ten seconds give ten intervals' worth of enemies, the frames in between costing nothing.
        g.GameSeconds(10.05);
        EXPECT_EQ(g.Spawner().CurrentEnemy(), static_cast<int>(std::lround(10.0f / c.interval)))
            << c.maxEnemyInSec << " x " << c.curve;
    }
}

TEST(MapSpawner, ValuesFollowTheRunsProgress) {
    EnemyGame g(Zone1([](Data::MapSpawnerConfig& s) {
        s.MaxEnemyInSec = 6.0f;
        s.spawnIntervalCurve = Engine::Curve::Linear({{0.0f, 0.5f}, {1.0f, 1.0f}});
        s.startMaxEnemyInMap = 40.0f;
        s.endMaxEnemyInMap = 120.0f;
        s.zoneEndTimeMultiple = 3.0f;
    }));
    g.StartRun();
    Game::MapSpawner& w = *g.Waves();
    EXPECT_FLOAT_EQ(w.InZoneMultiple(), 1.0f);
    EXPECT_FLOAT_EQ(w.CurrentMaxEnemyInMap(), 40.0f);
    EXPECT_FLOAT_EQ(w.CurrentSpawnInterval(), 1.0f / 3.0f);
    g.Ticks(75);  // a quarter of the zone time
    // Progress is 75 / 300 = 0.25. The multiple is 1 + 0.25 x 2 = 1.5, the cap 40 + 0.25 x 80 =
    // 60, and the curve 0.5 + 0.25 x 0.5 = 0.625, which times 6 makes 3.75 spawns a second.
    EXPECT_FLOAT_EQ(w.InZoneMultiple(), 1.5f);
    EXPECT_FLOAT_EQ(w.CurrentMaxEnemyInMap(), 60.0f);
    EXPECT_FLOAT_EQ(w.CurrentSpawnInterval(), 1.0f / 3.75f);
    g.Ticks(225);
    EXPECT_FLOAT_EQ(w.InZoneMultiple(), 3.0f);
    EXPECT_FLOAT_EQ(w.CurrentMaxEnemyInMap(), 120.0f);
    EXPECT_FLOAT_EQ(w.CurrentSpawnInterval(), 1.0f / 6.0f);
}

TEST(MapSpawner, KindsAreDrawnByTheirWeightAtTheMoment) {
    EnemyGame g(Zone1([](Data::MapSpawnerConfig& s) {
        s.enemyInLevels = {
            {"enemy_walker", Engine::Curve::Linear({{0.0f, 1.0f}, {0.5f, 0.0f}})},
            {"enemy_runner", Engine::Curve::Linear({{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}})}};
    }));
    g.StartRun();
    // At each moment checked at most one kind has a weight above 0, so the weighted draw has a
    // certain result.
    EXPECT_EQ(g.Waves()->CurrentEnemyToSpawn(), "enemy_walker");
    g.Ticks(150);  // both weights 0: no kind at all
    EXPECT_EQ(g.Waves()->CurrentEnemyToSpawn(), "");
    g.Ticks(75);
    // Progress is now 0.75: the walker's curve keeps its last value of 0, and the runner's has
    // risen to 0.5.
    EXPECT_EQ(g.Waves()->CurrentEnemyToSpawn(), "enemy_runner");
}

TEST(MapSpawner, TheCapHoldsSpawnsBackAndTheyResumeWhenAnEnemyDies) {
    EnemyGame g(Zone1([](Data::MapSpawnerConfig& s) {
        s.MaxEnemyInSec = 4.0f;
        s.spawnIntervalCurve = Engine::Curve::Constant(1.0f);
        s.startMaxEnemyInMap = s.endMaxEnemyInMap = 5.0f;
        s.bossInterval = 4.0f;
    }));
    g.StartRun();
    g.Player().SetImortal();
    // About twelve attempts at four a second, of which the cap lets five through.
    g.GameSeconds(3.0);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 5);
    g.Spawner().listActiveEnemy.front()->TakeDamage(1e9f);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 4);
    // Longer than one interval of 0.25 s, so at least one attempt falls into it.
    g.GameSeconds(0.3);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 5);
    // Bosses are not held back by the cap.
    g.GameSeconds(1.0);
    // The clock has passed 4 s, the boss interval, and the boss comes on top of the full five.
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 6);
    ASSERT_EQ(Bosses(g).size(), 1u);
    Unit::Enemy& boss = *Bosses(g).front();
    EXPECT_FLOAT_EQ(boss.ParentScale(), 2.5f);
    // Dividing by the base health and the boss factor of 40 leaves only the run's own multiple.
    EXPECT_NEAR(boss.MaxHP() / (boss.enemyStats->Hp * 40.0f), g.Gameplay().GetMultiple(), 0.01f);
    EXPECT_FLOAT_EQ(boss.Mass(), boss.enemyStats->weight * 20.0f);
}

TEST(MapSpawner, TheWarningComesAtItsTimeEvenWithBossesInBetweenAndNeverInAShorterZone) {
    struct Case {
        int zoneTime;
        float bossInterval;
        bool warned;
    };
    // Bosses every 30 s fall before the warning and on its very second; a zone of 60 s ends before
    // second 90 is reached.
    for (Case c : {Case{300, 30.0f, true}, Case{60, 100000.0f, false}}) {
        EnemyGame g(Zone1(
            [&](Data::MapSpawnerConfig& s) {
                s.startWarningTime = 90;
                s.bossInterval = c.bossInterval;
            },
            c.zoneTime));
        g.StartRun();
        g.Player().SetImortal();
        auto& camera = *Manager::ResolutionManager::Instance;
        const float normal = camera.CurrentSize();
        // This step and the next enclose second 90 closely, so a warning that is early or late
        // fails.
        g.GameSeconds(89.9);
        EXPECT_FALSE(camera.IsZooming());
        EXPECT_FLOAT_EQ(camera.CurrentSize(), normal);
        g.GameSeconds(0.2);
        EXPECT_EQ(camera.IsZooming(), c.warned) << "zone time " << c.zoneTime;
        g.GameSeconds(10.0);
        EXPECT_FLOAT_EQ(camera.CurrentSize(), c.warned ? camera.highPanelZoom : normal);
    }
}

TEST(MapSpawner, TheLastWaveAndVictoryWaitForEveryEnemyEvenABossFromTheLastSecond) {
    EnemyGame g(Zone1(
        [](Data::MapSpawnerConfig& s) {
            s.MaxEnemyInSec = 1.0f;
            s.spawnIntervalCurve = Engine::Curve::Constant(1.0f);
            s.startMaxEnemyInMap = s.endMaxEnemyInMap = 1.0f;
            // The first boss comes at 4.5 s, within the zone's last second, and the next would be
            // due only at 9 s.
            s.bossInterval = 4.5f;
        },
        5));
    g.StartRun();
    g.Player().SetImortal();
    // No level-ups: their choice screen would stop the game this test plays on.
    g.Gameplay().LockExp();
    // Nor the chest screen: the bosses' chests are collected without it.
    Manager::UIManager::Instance->uIPopupOpenChest = nullptr;
    auto& spawner = g.Spawner();
    g.GameSeconds(4.7);
    ASSERT_EQ(Bosses(g).size(), 1u);
    Unit::Enemy* lateBoss = Bosses(g).front();
    EXPECT_FALSE(spawner.IsLastEnemy);

    // The clock shows 5 after the fifth tick; the sixth calls the last wave: one boss of every kind.
    g.GameSeconds(1.4);
    EXPECT_TRUE(g.Gameplay().IsEndGameWave());
    EXPECT_TRUE(spawner.IsLastEnemy);
    const size_t kinds = g.Waves()->config.enemyInLevels.size();
    // The late boss is still alive beside the new ones.
    EXPECT_EQ(Bosses(g).size(), 1u + kinds);
    EXPECT_EQ(spawner.CurrentEnemy(), static_cast<int>(2 + kinds));  // and the one ordinary enemy

    // Everyone but the late boss dies: no victory, and no new enemies come.
    KillAll(g, [&](Unit::Enemy& e) { return &e != lateBoss; });
    // Longer than the three seconds' victory delay, so a victory counted too early would have
    // shown by now.
    g.GameSeconds(5.0);
    EXPECT_EQ(spawner.CurrentEnemy(), 1);
    EXPECT_TRUE(spawner.IsLastEnemy);
    EXPECT_EQ(spawner.VictoryCount(), 0);

    // Three seconds after the tick that finds the field empty.
    lateBoss->TakeDamage(1e9f);
    // The delay starts at a tick and not at the death, so even a tick right after the kill cannot
    // bring victory within 2.95 s.
    g.GameSeconds(2.95);
    EXPECT_EQ(spawner.VictoryCount(), 0);
    // Frames, not game time: the win screen stops the game.
    g.RealSeconds(1.1f);
    EXPECT_EQ(spawner.VictoryCount(), 1);
    // The longer wait shows that victory is counted once and not again on later ticks.
    g.RealSeconds(10.0f);
    EXPECT_EQ(spawner.VictoryCount(), 1);
    EXPECT_EQ(spawner.CurrentEnemy(), 0);
}

TEST(MapSpawner, ChestsComeEveryIntervalAtASpawnPosition) {
    EnemyGame g(Zone1([](Data::MapSpawnerConfig& s) { s.chestDropInterval = 2; }));
    g.StartRun();
    g.GameSeconds(6.1);
    auto& pooler = *Pooling::ObjectPooler::Instance;
    const Pooling::ObjectPooler::Pool* pool = pooler.FindPool(pooler.chestInGamePrefabs);
    ASSERT_NE(pool, nullptr);
    // One chest each at 2, 4 and 6 seconds.
    ASSERT_EQ(pool->activeList.size(), 3u);
    // Off screen, at a spawn position.
    for (const Pooling::PoolingObject* chest : pool->activeList)
        EXPECT_FALSE(Support::Helper::IsInScreen(chest->GetTransform().Position()));
}
