#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "game/zones/EnemyRespawnZone.h"
#include "tests/support/EnemyGame.h"

using EnemyTest::EnemyGame;
using Utils::Constant;

namespace {

std::function<void(Game::GameContent&)> Busy() {
    return [](Game::GameContent& c) {
        Data::MapSpawnerConfig& s = c.zones.mapSpawners.at(0);
        s.MaxEnemyInSec = 4.0f;
        s.spawnIntervalCurve = Engine::Curve::Constant(1.0f);
        s.startMaxEnemyInMap = s.endMaxEnemyInMap = 100.0f;
    };
}

}  // namespace

TEST(EnemySpawner, TheBombKillsOrdinaryEnemiesAndOnlyHurtsBosses) {
    EnemyGame g;
    g.StartRun();
    std::vector<Unit::Enemy*> ordinary;
    for (int i = 0; i < 3; ++i) ordinary.push_back(&g.SpawnStill("enemy_brute", {-3.0f + 3.0f * i, 6, 0}));
    Unit::Enemy& boss = *g.Spawner().SpawnEmptyEnemy("boss_golem", {0, -6, 0});
    boss.Init({.isBoss = true, .hpMul = 40, .dmgMul = 10, .expMul = 50, .weightMulti = 20, .scaleEnemy = 2.5f});
    int shown = 0;
    boss.OnReviceDamage.Add([&](Engine::Vector3, float damage, bool) {
        EXPECT_FLOAT_EQ(damage, 2000.0f);
        shown++;
    });
    const Engine::Vector3 at = boss.GetTransform().Position();

    g.Spawner().DealDamageToAllEnemy(2000.0f);
    for (Unit::Enemy* e : ordinary) EXPECT_FALSE(e->IsAlive());  // tanks of 150 die whatever the damage
    EXPECT_EQ(g.Gameplay().CurrentKillCount(), 3);
    EXPECT_TRUE(boss.IsAlive());
    EXPECT_FLOAT_EQ(boss.CurrentHp(), boss.MaxHP() - 2000.0f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 1);
    g.Frames(5);
    EXPECT_FALSE(g.world.Tweens().IsTweening(&boss.GetTransform()));  // no push-back
    EXPECT_NEAR(boss.GetTransform().Position().y, at.y, 0.2f);
}

TEST(EnemySpawner, EachFrameUpdatesTheEnemiesActiveWhenItBegins) {
    EnemyGame g;
    g.StartRun();
    Unit::Enemy& a = g.Spawn("enemy_walker", {4, 0, 0});
    Unit::Enemy& b = g.Spawn("enemy_walker", {-4, 0, 0});
    Unit::Enemy* born = nullptr;
    // The first enemy's update kills the second and brings a new one, which waits for the next frame.
    a.mover->OnChaseToPosDone.Add([&](Unit::Enemy&) {
        b.TakeDamage(1e9f);
        born = &g.Spawn("enemy_runner", {0, 5, 0});
    });
    a.mover->ChaseTo(a.GetTransform().Position(), 1.0f);
    g.Frames(1);
    ASSERT_NE(born, nullptr);
    EXPECT_FALSE(b.IsAlive());
    EXPECT_EQ(born->GetTransform().Position().y, 5.0f);
    EXPECT_EQ(g.Spawner().listActiveEnemy, (std::vector<Unit::Enemy*>{&a, born}));
    g.Frames(1);
    EXPECT_LT(born->GetTransform().Position().y, 5.0f);
}

TEST(EnemySpawner, EndGameReturnsEveryEnemyAndStopsTheWaves) {
    EnemyGame g(Busy());
    const size_t tickListeners = g.world.Bus().ListenerCount(Constant::GAME_TICK_EVENT);
    // Less the home screen's, which drives the vehicle behind it and stops when a run starts.
    const size_t updateListeners = g.world.Bus().ListenerCount(Constant::TIMER_UPDATE_EVENT) - 1;
    g.StartRun();
    g.Player().SetImortal();
    // The in-run display follows the tick too while the run is shown.
    const size_t runTickListeners = g.world.Bus().ListenerCount(Constant::GAME_TICK_EVENT);
    EXPECT_GE(runTickListeners, tickListeners + 1);
    g.GameSeconds(3.0);
    std::vector<Unit::Enemy*> out = g.Spawner().listActiveEnemy;
    ASSERT_GE(out.size(), 10u);

    g.Spawner().EndGame();
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 0);
    for (Unit::Enemy* e : out) EXPECT_TRUE(e->IsInPool());
    EXPECT_EQ(g.Spawner().currentMapSpawner, nullptr);
    EXPECT_EQ(g.world.Bus().ListenerCount(Constant::GAME_TICK_EVENT), runTickListeners - 1);
    // The skill controller keeps following the vehicle until the run itself ends.
    EXPECT_EQ(g.world.Bus().ListenerCount(Constant::TIMER_UPDATE_EVENT), updateListeners + 1);
    g.GameSeconds(3.0);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 0);

    // A second run starts clean and the whole end of a run leaves nothing behind either.
    g.StartRun();
    g.GameSeconds(2.0);
    EXPECT_GT(g.Spawner().CurrentEnemy(), 0);
    Manager::TimerSystem::Instance->StopTimeScale();  // the end screens stop the game
    g.Gameplay().EndGame(true);
    g.Frames(30);
    Manager::TimerSystem::Instance->ReturnTimeScale();
    g.GameSeconds(3.0);
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 0);
    EXPECT_EQ(Pooling::ObjectPooler::Instance->FindPool("enemy_walker"), nullptr);
}

TEST(EnemySpawner, ARunLeftDuringTheVictoryDelayIsNotWonAfterwards) {
    EnemyGame g([](Game::GameContent& c) { c.zones.zoneTimePlay = 1; });
    g.StartRun();
    g.GameSeconds(2.1);  // the last wave came on the second tick
    ASSERT_TRUE(g.Spawner().IsLastEnemy);
    std::vector<Unit::Enemy*> list = g.Spawner().listActiveEnemy;
    for (Unit::Enemy* e : list) e->TakeDamage(1e9f);
    g.GameSeconds(1.5);  // a tick has found the field empty: the victory is due in three seconds
    ASSERT_FALSE(g.Spawner().IsLastEnemy);
    g.Spawner().EndGame();
    g.GameSeconds(5.0);
    EXPECT_EQ(g.Spawner().VictoryCount(), 0);
}

TEST(EnemyRespawnZone, PutsWhatRunsIntoItBackOnTheScreensBorder) {
    EnemyGame g;
    g.StartRun();
    auto& physics = *Engine::PhysicsSystem::Of(g.world);
    Engine::GameObject& zone = g.world.CreateObject("respawn");
    zone.SetLayer(physics.LayerFromName(Constant::LAYER_BlockPlayerAndEnemy));
    zone.GetTransform().SetPosition({3, 6, 0});
    zone.AddComponent<Engine::CircleCollider2D>(1.0f).SetTrigger(true);
    zone.AddComponent<Game::EnemyRespawnZone>();
    Unit::Enemy& e = g.SpawnStill("enemy_walker", {3, 6, 0});
    g.Frames(2);
    const Engine::Vector3 p = e.GetTransform().Position();
    const Support::ScreenRect s = g.Screen();
    const float a = g.Spawner().ReSpawnOffset * 0.5f;
    const bool onSide = std::fabs(p.x - (s.left - a)) < 0.05f || std::fabs(p.x - (s.right + a)) < 0.05f;
    const bool onTopOrBottom =
        std::fabs(p.y - (s.bottom - a)) < 0.05f || std::fabs(p.y - (s.top + a)) < 0.05f;
    EXPECT_TRUE(onSide || onTopOrBottom) << p.x << ", " << p.y;
}
