/*
 * Fires single bullets at standing enemies and reads from the hit points lost who was hit and how
 * often. BulletGame clears the stage, Enemy places a target, Fire spawns and starts a bullet, and
 * UntilReturned runs the game until the bullet is back in its pool. Bullets fly up the line x = 0,
 * so an enemy's x is its distance from the flight line.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/enemies/Enemy.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/Helper.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/SkillGame.h"

using SkillTest::SkillGame;

namespace {

// The zones send nobody; the vehicle's own gun is silenced, so only the test's bullets fly.
class BulletGame : public SkillGame {
public:
    BulletGame() : SkillGame(1, TestSupport::QuietSpawners) {
        NoCriticalHits();
        StartRun();
        // Has to follow StartRun, since the run is what brings the vehicle's gun into action.
        Controller().StopAction();
    }

    // A standing enemy with hit points to spare.
    Unit::Enemy& Enemy(Engine::Vector3 pos) {
        Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy("enemy_walker", pos);
        // The stats are written before Init so that the enemy starts out with them.
        e->enemyStats->MoveSpeed = 0.0f;
        e->enemyStats->Hp = 10000.0f;
        e->Init();
        return *e;
    }
    // A bullet of `key` fired straight up from `from`: 10 damage, no push-back, 12 units a second.
    Bullet::PlayerBullet& Fire(const std::string& key, Engine::Vector3 from, float range, float area = 1.0f) {
        // Spawning alone leaves a bullet inert; it hits nothing until InitBullet has run.
        auto* b = Support::Helper::Spawn<Bullet::PlayerBullet>(key, from, 0.0f);
        b->InitBullet(10.0f, 0.0f, 12.0f, range, area, 0.0f, 0.0f);
        return *b;
    }
    // The bullet is pooled and not destroyed, so the caller's reference stays usable and the last
    // position can be read afterwards.
    void UntilReturned(Bullet::PlayerBullet& b) {
        RunUntil([&] { return b.IsInPool(); }, 600);
    }
};

float Lost(const Unit::Enemy& e) {
    return e.MaxHP() - e.CurrentHp();
}

}  // namespace

TEST(PlayerBullet, ANonPiercingBulletHitsTheFirstEnemyOnceAndIsReturned) {
    BulletGame g;
    Unit::Enemy& first = g.Enemy({0.0f, 3.0f, 0.0f});
    Unit::Enemy& second = g.Enemy({0.0f, 5.0f, 0.0f});
    // The range would carry the bullet to y = 0.5 + 8 = 8.5, past both enemies, so only its return
    // at the first contact spares the second.
    Bullet::PlayerBullet& b = g.Fire("bullet_machine_gun", {0.0f, 0.5f, 0.0f}, 8.0f);
    ASSERT_FALSE(b.piercing);
    g.UntilReturned(b);
    EXPECT_TRUE(b.IsInPool());
    EXPECT_FLOAT_EQ(Lost(first), 10.0f);
    EXPECT_FLOAT_EQ(Lost(second), 0.0f);
    EXPECT_LT(b.GetTransform().Position().y, 3.0f) << "stopped at the first enemy";
}

TEST(PlayerBullet, APiercingBulletHitsEveryEnemyItTouchesOnceAndFliesItsWholeRange) {
    BulletGame g;
    Unit::Enemy& first = g.Enemy({0.0f, 3.0f, 0.0f});
    Unit::Enemy& second = g.Enemy({0.0f, 5.0f, 0.0f});
    Unit::Enemy& aside = g.Enemy({2.0f, 4.0f, 0.0f});
    Bullet::PlayerBullet& b = g.Fire("bullet_machine_gun_evole", {0.0f, 0.5f, 0.0f}, 8.0f);
    ASSERT_TRUE(b.piercing);
    g.UntilReturned(b);
    EXPECT_FLOAT_EQ(Lost(first), 10.0f);
    EXPECT_FLOAT_EQ(Lost(second), 10.0f);
    EXPECT_FLOAT_EQ(Lost(aside), 0.0f);
    // The whole range was flown: 0.5 + 8 = 8.5, with two hits on the way.
    EXPECT_NEAR(b.GetTransform().Position().y, 8.5f, 1e-3f);
}

TEST(PlayerBullet, AContactWhileNotLiveIsIgnored) {
    BulletGame g;
    Unit::Enemy& e = g.Enemy({0.0f, 3.0f, 0.0f});
    auto* b = Support::Helper::Spawn<Bullet::PlayerBullet>("bullet_machine_gun", {0.0f, 3.0f, 0.0f});
    ASSERT_NE(b, nullptr);
    g.Frames(3);  // touching, never started
    EXPECT_FLOAT_EQ(Lost(e), 0.0f);
    // The ignored contact must not send the bullet back to the pool either.
    EXPECT_FALSE(b->IsInPool());
}

TEST(RocketGunBullet, ARocketExplodesOnContactAndAtTheEndOfItsRange) {
    {
        BulletGame g;
        Unit::Enemy& touched = g.Enemy({0.0f, 3.0f, 0.0f});
        Unit::Enemy& near = g.Enemy({1.0f, 3.2f, 0.0f});
        Bullet::PlayerBullet& b = g.Fire("bullet_rocket", {0.0f, 0.5f, 0.0f}, 8.0f, 3.0f);
        g.UntilReturned(b);
        // 10 and not 20: the contact sets off the blast but does no damage of its own.
        EXPECT_FLOAT_EQ(Lost(touched), 10.0f) << "only the blast hurts the touched enemy";
        EXPECT_FLOAT_EQ(Lost(near), 10.0f);
    }
    {
        BulletGame g;
        Unit::Enemy& beside = g.Enemy({1.2f, 3.0f, 0.0f});  // off the flight line, inside the blast
        // The flight ends at (0, 3), 1.2 from the enemy, without touching anybody on the way.
        Bullet::PlayerBullet& b = g.Fire("bullet_rocket", {0.0f, 0.0f, 0.0f}, 3.0f, 3.0f);
        g.UntilReturned(b);
        EXPECT_FLOAT_EQ(Lost(beside), 10.0f);
    }
}

TEST(CanonGunBullet, AShellHitsItsEnemyAndBlastsAroundButFizzlesAtTheEndOfItsRange) {
    {
        BulletGame g;
        Unit::Enemy& touched = g.Enemy({0.0f, 3.0f, 0.0f});
        Unit::Enemy& near = g.Enemy({1.0f, 3.2f, 0.0f});
        Bullet::PlayerBullet& b = g.Fire("bullet_cannon", {0.0f, 0.5f, 0.0f}, 8.0f, 3.0f);
        g.UntilReturned(b);
        EXPECT_FLOAT_EQ(Lost(touched), 15.0f);  // the hit and half of it in the blast
        // This enemy was not touched, so it gets the blast's half alone: 10 / 2 = 5.
        EXPECT_FLOAT_EQ(Lost(near), 5.0f);
    }
    {
        BulletGame g;
        Unit::Enemy& beside = g.Enemy({1.2f, 3.0f, 0.0f});
        // The same flight as the rocket's, ending 1.2 from the enemy, but a shell that met nobody
        // goes off without a blast.
        Bullet::PlayerBullet& b = g.Fire("bullet_cannon", {0.0f, 0.0f, 0.0f}, 3.0f, 3.0f);
        g.UntilReturned(b);
        EXPECT_FLOAT_EQ(Lost(beside), 0.0f);
    }
}
