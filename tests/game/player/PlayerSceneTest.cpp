/*
 * Checks what the scene content gives the player: physics layers and their collisions, the report
 * for a malformed scene file, and the hit point bar. Two tests read the shipped content through a
 * PlayerGame, while the malformed one works on a temporary copy so that the shipped files stay as
 * they are.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/HpBarPlayer.h"
#include "tests/support/TempDir.h"
#include "tests/support/PlayerGame.h"

using PlayerTest::PlayerGame;
using Utils::Constant;

TEST(PlayerScene, PhysicsLayersAndWhatTouchesWhatComeFromTheSceneFile) {
    PlayerGame g;
    const Engine::Physics2D& physics = Engine::PhysicsSystem::Of(g.world)->Physics();
    // Entry i of the list is layer i + 1 in the physics world, so the first listed name is layer 1
    // and index 0 is not covered by the list.
    for (std::size_t i = 0; i < Constant::PhysicsLayers.size(); ++i)
        EXPECT_EQ(physics.LayerName(static_cast<int>(i + 1)), Constant::PhysicsLayers[i]);
    struct Pair {
        const char* a;
        const char* b;
        bool collide;
    };
    // The false rows matter as much as the true ones: the player's own bullets pass through the
    // player, flying enemies pass over both the player and ground enemies, and ground enemies go
    // through obstacles that stop the player.
    const Pair pairs[] = {
        {Constant::LAYER_Player, Constant::LAYER_ENEMY, true},
        {Constant::LAYER_Player, Constant::LAYER_EnemyImpactZone, true},
        {Constant::LAYER_Player, Constant::LAYER_EnemyBullet, true},
        {Constant::LAYER_Player, Constant::LAYER_Obstacle, true},
        {Constant::LAYER_Player, Constant::LAYER_PlayerBullet, false},
        {Constant::LAYER_Player, Constant::LAYER_FlyingEnemy, false},
        {Constant::LAYER_ENEMY, Constant::LAYER_ENEMY, true},
        {Constant::LAYER_ENEMY, Constant::LAYER_PlayerBullet, true},
        {Constant::LAYER_ENEMY, Constant::LAYER_Obstacle, false},
        {Constant::LAYER_ENEMY, Constant::LAYER_EnemyImpactZone, false},
        {Constant::LAYER_FlyingEnemy, Constant::LAYER_ENEMY, false},
        {Constant::LAYER_FlyingEnemy, Constant::LAYER_PlayerBullet, true},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(physics.LayersCollide(physics.LayerFromName(p.a), physics.LayerFromName(p.b)), p.collide)
            << p.a << " / " << p.b;
    EXPECT_EQ(g.Player().GetGameObject().Layer(), physics.LayerFromName(Constant::LAYER_Player));
}

TEST(PlayerScene, ABrokenPlayerSectionIsReportedWithFileAndPath) {
    TempDir dir;
    std::filesystem::copy(Engine::DefaultContentDir(), dir.Path(), std::filesystem::copy_options::recursive);
    // Several sections are wrong at once because loading gathers errors instead of stopping at the
    // first. The layer list alone yields three: "Enemy" appears twice, "FlyingEnemy" is absent and
    // "Water" is unknown.
    TempDir::WriteBytes(dir.Path() / "scene.json", R"({
        "run": {"enemyDropExpPerSec": 12},
        "player": {"baseAbsorbRange": -1, "muzzle": [0], "sortingLayer": "Sky"},
        "joystick": {"JoyRadius": 0},
        "physics": {"layers": ["Player", "Enemy", "Enemy", "Water"], "collisions": {"Player": ["Lava"]}}
    })");
    Engine::ContentErrors errors;
    Game::GameContent::Load(dir.Path(), errors);
    const std::string report = errors.Report();
    // Only fragments are searched for, so the order of the errors and the rest of each message are
    // free to change. The file and the path to the value are part of the contract.
    for (const char* expected : {
             "content/scene.json: player.baseAbsorbRange: expected",
             "content/scene.json: player.muzzle: expected a point [x, y]",
             "content/scene.json: player.sortingLayer: expected one of the sorting layers",
             "content/scene.json: joystick.JoyRadius: expected",
             "\"Enemy\" repeats",
             "\"FlyingEnemy\" is missing",
             "found \"Water\"",
             "content/scene.json: physics.collisions.Player[0]: expected a physics layer name",
         })
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
}

TEST(HpBarPlayer, FillFollowsTheHitPointsAndTurnsLowUnderThirtyPercent) {
    PlayerGame g;
    Unit::HpBarPlayer& bar = *g.Player().hpBar;
    EXPECT_FALSE(bar.GetGameObject().ActiveSelf());  // hidden between runs
    g.StartRun();
    EXPECT_TRUE(bar.GetGameObject().ActiveSelf());
    EXPECT_EQ(bar.GetTransform().Parent(), &g.Player().GetTransform());
    struct Case {
        float damage;
        float fill;
        const char* sprite;
    };
    const auto& content = TestSupport::ShippedContent();
    // The damage adds up on one player with 200 hit points: 200 - 100 = 100 fills 0.5, then 100 -
    // 42 = 58 fills 0.29, just under the limit where the sprite changes.
    for (Case c : {Case{100.0f, 0.5f, content.player.hpBarFullSprite.c_str()},
                   Case{42.0f, 0.29f, content.player.hpBarLowSprite.c_str()}}) {
        g.Player().TakeDamage(c.damage);
        // The fill is the horizontal scale of the inner bar, not a separate value.
        EXPECT_FLOAT_EQ(bar.bar->GetTransform().LocalScale().x, c.fill);
        EXPECT_EQ(bar.bar->Sprite(), c.sprite);
    }
}
