#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "game/enemies/EnemyImpactZone.h"
#include "tests/support/PlayerGame.h"

using PlayerTest::PlayerGame;

namespace {

// A contact area the way an enemy carries one: a trigger on the EnemyImpactZone layer whose interval the
// owner counts down every frame.
Unit::EnemyImpactZone& ImpactZone(PlayerGame& g, Engine::Vector3 at, float damage, float interval) {
    auto& physics = *Engine::PhysicsSystem::Of(g.world);
    Engine::GameObject& go = g.world.CreateObject("ImpactZone");
    go.SetLayer(physics.LayerFromName(Utils::Constant::LAYER_EnemyImpactZone));
    go.GetTransform().SetPosition(at);
    auto& collider = go.AddComponent<Engine::CircleCollider2D>(0.6f);
    collider.SetTrigger(true);
    auto& zone = go.AddComponent<Unit::EnemyImpactZone>();
    zone.SetOwner(nullptr, damage, interval);
    g.world.Bus().Listen<float>(
        Utils::Constant::TIMER_UPDATE_EVENT, [&zone](float step) { zone.OnUpdate(step); }, &zone);
    return zone;
}

}  // namespace

TEST(EnemyImpactZone, EachEnemyHitsAtMostOncePerIntervalWhileTouching) {
    PlayerGame g;
    g.StartRun();
    Unit::Player& p = g.Player();
    ImpactZone(g, {0.5f, 0.0f, 0.0f}, 10.0f, 0.5f);
    g.Frames(1);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 190.0f);  // the first touch hits at once
    g.RealSeconds(0.45f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 190.0f);
    g.RealSeconds(0.1f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 180.0f);
    g.RealSeconds(1.0f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 160.0f);  // two more intervals

    // A second enemy deals its own damage on its own clock.
    ImpactZone(g, {-0.5f, 0.0f, 0.0f}, 5.0f, 1.0f);
    g.Frames(1);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 155.0f);
}

TEST(EnemyImpactZone, OnlyThePlayerIsHurtAndOnlyWhileInside) {
    PlayerGame g;
    g.StartRun();
    Unit::Player& p = g.Player();
    Unit::EnemyImpactZone& far = ImpactZone(g, {3.0f, 0.0f, 0.0f}, 10.0f, 0.5f);
    // Something else touching the area (another enemy's body) is no target.
    Engine::GameObject& other = g.world.CreateObject("Other");
    other.SetLayer(Engine::PhysicsSystem::Of(g.world)->LayerFromName(Utils::Constant::LAYER_Player));
    other.GetTransform().SetPosition({3.0f, 0.3f, 0.0f});
    other.AddComponent<Engine::CircleCollider2D>(0.3f);
    g.RealSeconds(1.0f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 200.0f);
    EXPECT_LE(far.tImpact, 0.0f);

    p.GetTransform().SetPosition({2.5f, -0.2f, 0.0f});
    g.Frames(2);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 190.0f);
    p.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
    g.RealSeconds(1.0f);
    EXPECT_FLOAT_EQ(p.CurrentHp(), 190.0f);
}
