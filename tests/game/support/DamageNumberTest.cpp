// The floating numbers and the effects a fight shows, in a real headless world: a hit's number rises and
// goes back to its pool, a critical hit looks different, a crowd of hits is thinned into a few numbers,
// a heal pickup shows its heal, an enemy's death leaves its puff and a pickup's burst of particles flies out
// and goes back when its last particle has died.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/support/AnimationEffect.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/support/TextDamage.h"
#include "tests/support/EnemyGame.h"

namespace {

using EnemyTest::EnemyGame;

// Counts the objects that the pool `key` has handed out and not yet taken back. A key without a
// pool also counts as 0, so a result of 0 does not tell an idle pool from a missing one.
size_t Live(const std::string& key) {
    const Pooling::ObjectPooler::Pool* pool = Pooling::ObjectPooler::Instance->FindPool(key);
    return pool ? pool->activeList.size() : 0;
}

// Gives the number on show only when exactly one is out. No pool, none out, two or more out, or an
// object of another type all give null, so a non-null answer also proves that a single number was
// made.
Game::TextDamage* OnlyNumber() {
    const Pooling::ObjectPooler::Pool* pool = Pooling::ObjectPooler::Instance->FindPool("text_damage");
    if (pool == nullptr || pool->activeList.size() != 1) return nullptr;
    return dynamic_cast<Game::TextDamage*>(pool->activeList.front());
}

TEST(DamageNumber, AHitShowsOneNumberThatRisesAndGoesBackToItsPool) {
    EnemyGame game;
    game.StartRun();
    Unit::Enemy& enemy = game.SpawnStill("enemy_walker", {2.0f, 0.0f, 0.0f});
    enemy.TakeDamage(12.9f);

    Game::TextDamage* number = OnlyNumber();
    ASSERT_NE(number, nullptr);
    // The fraction is cut, not rounded: 12.9 damage reads 12.
    EXPECT_EQ(number->textDamage->Text(), "12");
    const Engine::Vector3 start = number->GetTransform().Position();
    EXPECT_NEAR(start.x, 2.0f, 1e-4f);

    const Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
    // Two waits measure the number's life. After one fadeTime it is still out and has its final
    // colour and size; the second wait brings the total to 2 * fadeTime + 0.05 s, by which it must
    // be back in its pool.
    game.GameSeconds(pooler.fadeTime);
    EXPECT_GT(number->GetTransform().Position().y, start.y) << "the number rises";
    EXPECT_EQ(number->textDamage->GetColor().r, pooler.normalHitColor.r);
    // Size() is in world units, so it is multiplied by PixelsPerUnit before it is compared with
    // the pooler's text size.
    EXPECT_NEAR(number->textDamage->Size() * Game::TextDamage::PixelsPerUnit, pooler.normalTextSize, 0.01f);

    game.GameSeconds(pooler.fadeTime + 0.05f);
    EXPECT_TRUE(number->IsInPool());
    EXPECT_EQ(Live("text_damage"), 0u);
}

// The third case sets both flags: critical wins over heal, so the text has no plus sign and the
// critical colour and size apply. 30.5 is cut to 30 in each case.
TEST(DamageNumber, KindsAreStyledByPrecedence) {
    struct Case {
        bool crit, heal;
        const char* text;
    } cases[] = {{true, false, "30"}, {false, true, "+30"}, {true, true, "30"}};
    for (const Case& c : cases) {
        // A game of its own for each case keeps the numbers of earlier cases out of this one.
        EnemyGame game;
        game.StartRun();
        Game::TextDamage* number = Support::Helper::OnEnemyHit(30.5f, {}, c.crit, c.heal);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->textDamage->Text(), c.text);
        const Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
        game.GameSeconds(pooler.fadeTime);
        const Engine::Color want = c.crit ? pooler.critHitColor : pooler.healTextColor;
        const float size = c.crit ? pooler.critTextSize : pooler.healTextSize;
        EXPECT_EQ(number->textDamage->GetColor().g, want.g) << c.text;
        EXPECT_NEAR(number->textDamage->Size() * Game::TextDamage::PixelsPerUnit, size, 0.01f) << c.text;
    }
}

TEST(DamageNumber, ACrowdOfHitsShowsAFewNumbersThatAddUp) {
    EnemyGame game;
    game.StartRun();
    const Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
    // With a limit of 300 or more every hit could have its own number, and the test would say
    // nothing about merging.
    ASSERT_LT(pooler.maxTextDamagePerFrame, 300);
    Unit::Enemy& enemy = game.SpawnStill("enemy_brute", {1.0f, 1.0f, 0.0f});
    enemy.InitStats(1e6f, {});
    // No frame runs between the hits, so all 300 fall under a single frame's limit. Those beyond
    // it must add to numbers already out instead of making new ones.
    for (int i = 0; i < 300; ++i) enemy.TakeDamage(10.0f);

    const Pooling::ObjectPooler::Pool* pool = pooler.FindPool("text_damage");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->activeList.size(), static_cast<size_t>(pooler.maxTextDamagePerFrame));
    float shown = 0.0f;
    for (Pooling::PoolingObject* obj : pool->activeList)
        shown += static_cast<Game::TextDamage*>(obj)->Value();
    // 300 hits of 10 make 3000. An exact comparison works because whole numbers of this size add
    // up in a float without rounding.
    EXPECT_EQ(shown, 3000.0f) << "every hit on one spot is in some number";

    // A heal always shows, however many hits there were.
    EXPECT_NE(Support::Helper::OnEnemyHit(5.0f, {}, false, true), nullptr);
    EXPECT_EQ(pool->activeList.size(), static_cast<size_t>(pooler.maxTextDamagePerFrame) + 1);
}

TEST(DamageNumber, AHealPickupShowsTheHealAtTheVehicle) {
    EnemyGame game;
    game.StartRun();
    Unit::Player& player = game.Player();
    game.Gameplay().ReviceItem(EItemInGame::Heal, 0);

    Game::TextDamage* number = OnlyNumber();
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->IsHeal());
    EXPECT_EQ(number->textDamage->Text()[0], '+');
    // No frame has run since the pickup, so the number's origin must equal the vehicle's position
    // exactly.
    EXPECT_EQ(Engine::Vector3::Distance(number->Origin(), player.GetTransform().Position()), 0.0f);
}

TEST(DamageNumber, AnEnemysDeathLeavesItsPuffWhichGoesBack) {
    EnemyGame game;
    game.StartRun();
    Unit::Enemy& enemy = game.SpawnStill("enemy_walker", {3.0f, 0.0f, 0.0f});
    // The damage is far beyond the walker's health, and the puff must be out as soon as this call
    // returns, before any frame runs.
    enemy.TakeDamage(1e9f);
    ASSERT_EQ(Live("fx_enemy_die"), 1u);
    game.GameSeconds(1.0f);
    EXPECT_EQ(Live("fx_enemy_die"), 0u);
}

TEST(DamageNumber, APickupsBurstFliesOutAndGoesBackWhenItsLastParticleHasDied) {
    EnemyGame game;
    game.StartRun();
    const std::string key = Pooling::ObjectPooler::Instance->fxReviceChest;
    auto* fx = dynamic_cast<Effect::AnimationEffect*>(Support::Helper::Spawn(key, {1.0f, 1.0f, 0.0f}));
    ASSERT_NE(fx, nullptr);
    ASSERT_FALSE(fx->useAnimator);
    ASSERT_NE(fx->particles, nullptr);
    // This reference stays in use after the effect goes back, because the pool keeps the object
    // and hands the same one out again below.
    const Engine::ParticleSystem& burst = *fx->particles;
    const Engine::ParticleSystem::Settings& settings = burst.GetSettings();
    ASSERT_EQ(burst.Particles().size(), static_cast<size_t>(settings.burst));

    game.GameSeconds(0.1);
    ASSERT_EQ(burst.Particles().size(), static_cast<size_t>(settings.burst)) << "none dies young";
    // Each particle must be more than 0.05 units from the spawn point (1, 1) after 0.1 s.
    for (const Engine::ParticleSystem::Particle& p : burst.Particles())
        EXPECT_GT(Engine::Vector2::Distance(burst.WorldPosition(p), {1.0f, 1.0f}), 0.05f) << "it flies out";
    // Together with the 0.1 s above this waits longer than the longest particle life, so none can
    // be left.
    game.GameSeconds(settings.lifetimeMax);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_TRUE(fx->IsInPool());
    EXPECT_EQ(Live(key), 0u);

    // Taken again, it throws a whole new burst.
    EXPECT_EQ(Support::Helper::Spawn(key, {}), fx);
    EXPECT_EQ(burst.Particles().size(), static_cast<size_t>(settings.burst));
}

}  // namespace
