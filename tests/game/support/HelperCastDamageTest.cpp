/*
 * Casts a damaging circle and a turned box into a real world and checks who is hit. Enemies and
 * chests are placed first, then one frame runs so that physics knows their bodies, and only then
 * is the shape cast. The returned count and the filled list must agree, and health, life and pool
 * state show the effect on each target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "game/pickups/Pickups.h"
#include "game/pickups/ChestInGame.h"
#include "game/common/Constant.h"
#include "tests/support/PickupGame.h"

using Engine::Vector3;
using PickupTest::PickupGame;
using Support::Helper;

namespace {

// Covers both enemy layers, looked up by name in the physics of this game's world.
Engine::LayerMask EnemyMask(PickupGame& g) {
    return Engine::PhysicsSystem::Of(g.world)->Mask(
        {Utils::Constant::LAYER_ENEMY, Utils::Constant::LAYER_FlyingEnemy});
}

bool Contains(const std::vector<Engine::GameObject*>& list, const Engine::GameObject* e) {
    return std::find(list.begin(), list.end(), e) != list.end();
}

}  // namespace

TEST(HelperCastDamage, CircleDamagesTheEnemiesInsideAndBreaksTheChestsThere) {
    PickupGame g;
    const Vector3 c{40.0f, 0.0f, 0.0f};
    Unit::Enemy& inside = g.SpawnEnemy("enemy_brute", {c.x + 1.0f, c.y, 0.0f});
    Unit::Enemy& edge = g.SpawnEnemy("enemy_brute", {c.x, c.y + 2.2f, 0.0f});  // its body reaches in
    Unit::Enemy& outside = g.SpawnEnemy("enemy_brute", {c.x - 5.0f, c.y, 0.0f});
    Game::ChestInGame* chest = Game::Pickups::SpawnChestIngame({c.x, c.y - 1.0f, 0.0f});
    Game::ChestInGame* farChest = Game::Pickups::SpawnChestIngame({c.x + 8.0f, c.y, 0.0f});
    const float hp = inside.CurrentHp();
    // More health than the 10 damage dealt, so the enemy inside survives and its loss can be
    // measured.
    ASSERT_GT(hp, 10.0f);
    g.Frames(1);  // the bodies take their places in the physics step

    std::vector<Engine::GameObject*> hit{&outside.GetGameObject()};  // cleared by the cast
    // The count is 2 although a chest breaks too: chests are not counted as hits.
    EXPECT_EQ(Helper::CastDamage(g.world, c, 2.0f, {.layerCast = EnemyMask(g), .damage = 10.0f}, &hit), 2);
    EXPECT_EQ(hit.size(), 2u);
    EXPECT_TRUE(Contains(hit, &inside.GetGameObject()));
    EXPECT_TRUE(Contains(hit, &edge.GetGameObject()));
    EXPECT_FALSE(Contains(hit, &outside.GetGameObject()));
    EXPECT_FLOAT_EQ(inside.CurrentHp(), hp - 10.0f);
    // Both enemies are of the same kind, so the health read from the inner one serves for the
    // outer one too.
    EXPECT_FLOAT_EQ(outside.CurrentHp(), hp);
    EXPECT_TRUE(chest->IsInPool());
    EXPECT_FALSE(farChest->IsInPool());
    EXPECT_EQ(g.Ground().size(), 1u) << "the broken chest's drop";
}

TEST(HelperCastDamage, BoxFollowsItsTurn) {
    PickupGame g;
    const Vector3 c{40.0f, 0.0f, 0.0f};
    // A long thin box turned upright: it reaches along y, not along x.
    Unit::Enemy& above = g.SpawnEnemy("enemy_walker", {c.x, c.y + 3.0f, 0.0f});
    Unit::Enemy& beside = g.SpawnEnemy("enemy_walker", {c.x + 3.0f, c.y, 0.0f});
    g.Frames(1);
    std::vector<Engine::GameObject*> hit;
    // Half the length is 4 and half the thickness 0.2. Turned by 90 degrees, the box reaches the
    // enemy 3 units above but not the one 3 units to the side.
    EXPECT_EQ(Helper::CastDamage(g.world, c, Engine::Vector2{8.0f, 0.4f}, 90.0f,
                                 {.layerCast = EnemyMask(g), .damage = 1e6f}, &hit),
              1);
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0], &above.GetGameObject());
    EXPECT_FALSE(above.IsAlive());
    EXPECT_TRUE(beside.IsAlive());
    // Nothing in the shape: an empty answer.
    EXPECT_EQ(Helper::CastDamage(g.world, {c.x, c.y + 3.0f, 0.0f}, 1.0f,
                                 {.layerCast = EnemyMask(g), .damage = 1.0f}, &hit),
              0);
    // The list came in with one entry, so this shows that a cast without hits clears it as well.
    // The circle lies where the killed enemy stood: the dead are not hit again.
    EXPECT_TRUE(hit.empty());
}
