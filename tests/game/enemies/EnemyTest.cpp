/*
 * Checks an enemy's life in a simulated game: how its stats are derived at spawn, how damage,
 * critical hits and death work, how it moves and is pushed, and how its sprite reacts. A test
 * builds its own game, starts the run, spawns enemies, usually held still so that only the effect
 * under test moves them, then deals damage or steps time and compares the result with worked
 * numbers. Where stats or skills are altered, this happens between spawning and initialising,
 * since initialising derives the live values from them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyAttackSkill.h"
#include "game/enemies/EnemyImpactZone.h"
#include "tests/support/EnemyGame.h"

using EnemyTest::EnemyGame;
using Engine::Vector3;

namespace {

struct Hit {
    float damage = 0.0f;
    bool crit = false;
};

// The hits an enemy reports.
std::vector<Hit>& Record(Unit::Enemy& e, std::vector<Hit>& hits) {
    // The handler keeps a reference to the caller's list, so that list must outlive the last hit
    // reported to it.
    e.OnReviceDamage.Add([&hits](Vector3, float damage, bool crit) { hits.push_back({damage, crit}); });
    return hits;
}

// Counts starts and sums update time separately, so a test can tell a skill that was not started
// from one that gets no updates.
class CountingSkill : public SkillEnemy::EnemyAttackSkill {
public:
    void OnInit() override { ++inits; }
    void ExcuteSkill() override {}
    void OnUpdate(float t) override { updated += t; }
    int inits = 0;
    float updated = 0.0f;
};

}  // namespace

TEST(Enemy, KeepsTheDifficultyItSpawnedWithWhileTheRunGrowsHarder) {
    EnemyGame g;
    g.StartRun();
    Unit::Enemy& early = g.Spawn("enemy_walker", {4, 4, 0});
    EXPECT_FLOAT_EQ(early.MaxHP(), 50.0f);
    EXPECT_FLOAT_EQ(early.ImpactDamage(), 8.0f);

    // Half of the zone time: the in-zone multiple is halfway to zoneEndTimeMultiple 2.
    g.Ticks(150);
    EXPECT_FLOAT_EQ(g.Gameplay().GetMultiple(), 1.5f);
    Unit::Enemy& late = g.Spawn("enemy_walker", {-4, 4, 0});
    // The multiple is read once, at spawn: 50 x 1.5 = 75 and 8 x 1.5 = 12 for the late enemy,
    // while the early one keeps 50 and 8.
    EXPECT_FLOAT_EQ(late.MaxHP(), 75.0f);
    EXPECT_FLOAT_EQ(late.ImpactDamage(), 12.0f);
    EXPECT_FLOAT_EQ(early.MaxHP(), 50.0f);
    EXPECT_FLOAT_EQ(early.CurrentHp(), 50.0f);
    EXPECT_FLOAT_EQ(early.ImpactDamage(), 8.0f);
    // The contact area stores its own damage value, so it is checked apart from the enemy's.
    EXPECT_FLOAT_EQ(early.impactZone->impactDamage, 8.0f);
}

TEST(Enemy, StatsFollowTheMultipliersButContactDamageIgnoresTheDamageMultiplier) {
    EnemyGame g;
    g.StartRun();
    Unit::Enemy& e = *g.Spawner().SpawnEmptyEnemy("enemy_walker", {4, 4, 0});
    // The difficulty multiple of 2 is passed in directly, so the numbers do not depend on how far
    // the run has got.
    e.InitStats(2.0f, {.isBoss = true, .hpMul = 1.5f, .dmgMul = 10.0f, .expMul = 50.0f, .weightMulti = 20.0f, .scaleEnemy = 2.5f});
    EXPECT_FLOAT_EQ(e.MaxHP(), 150.0f);        // Hp 50 x 2 x 1.5
    EXPECT_FLOAT_EQ(e.ImpactDamage(), 16.0f);  // Damage 8 x 2, whatever dmgMul is
    EXPECT_EQ(e.ExpDrop(), 50);
    EXPECT_FLOAT_EQ(e.Mass(), 20.0f);
    EXPECT_FLOAT_EQ(e.MoveSpeed(), 1.4f);
    EXPECT_FLOAT_EQ(e.GetTransform().LocalScale().x, 2.5f);
    // The collision radius grows with the scale, 0.35 x 2.5 = 0.875, and the body takes the
    // multiplied mass, so pushing and contact match the size shown.
    EXPECT_FLOAT_EQ(e.body->Radius(), 0.35f * 2.5f);
    EXPECT_FLOAT_EQ(e.body->Mass(), 20.0f);
}

TEST(Enemy, CriticalHitsDoubleTheDamageAndLuckRollsAgain) {
    EnemyGame g;
    g.StartRun();
    auto& stats = g.Player().Stats();
    Unit::Enemy& e = g.SpawnStill("enemy_brute", {3, 3, 0});
    std::vector<Hit> hits;
    Record(e, hits);

    e.TakeDamage(10.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].damage, 10.0f);
    EXPECT_FALSE(hits[0].crit);
    EXPECT_FLOAT_EQ(e.CurrentHp(), 140.0f);

    // At a rate of 100 the roll cannot miss, so the exact damage of a critical hit can be checked:
    // 10 x 2 = 20.
    stats.Crit_Rate_Increase.Value(100);
    e.TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(hits[1].damage, 20.0f);
    EXPECT_TRUE(hits[1].crit);
    EXPECT_FLOAT_EQ(e.CurrentHp(), 120.0f);

    // A crit rate of 50: about half the hits; a full luck re-rolls the misses, about three in four.
    struct Case {
        int luck;
        double expected;
    };
    // With full luck a missed roll gets a second try: 0.5 + 0.5 x 0.5 = 0.75.
    for (Case c : {Case{0, 0.5}, Case{100, 0.75}}) {
        stats.Crit_Rate_Increase.Value(50);
        stats.Luck_Increase.Value(c.luck);
        hits.clear();
        // A hit takes 1, or 2 when critical, and the heal gives back at least 2, so the enemy
        // outlives all the rounds.
        for (int i = 0; i < 4000; ++i) {
            e.TakeDamage(1.0f);
            e.TakeDamage(-2.0f);  // heals back; never above the maximum
        }
        int crits = 0;
        // The heals are reported as well, so hits sit at the even places and heals at the odd
        // ones.
        for (size_t i = 0; i < hits.size(); i += 2) {
            crits += hits[i].crit ? 1 : 0;
            EXPECT_FLOAT_EQ(hits[i].damage, hits[i].crit ? 2.0f : 1.0f);
        }
        // Over 4000 rolls the share strays by about 0.008, so 0.04 is some five times that and a
        // chance failure is very unlikely.
        EXPECT_NEAR(crits / 4000.0, c.expected, 0.04) << "luck " << c.luck;
        EXPECT_LE(e.CurrentHp(), e.MaxHP());
    }
}

TEST(Enemy, AHitToExactlyZeroKillsReportsOnceAndReturnsItToThePool) {
    EnemyGame g;
    g.StartRun();
    auto& gm = g.Gameplay();
    int deaths = 0;
    g.world.Bus().StartListening(Utils::Constant::ON_ENEMY_DIE, [&] { deaths++; });

    // With 10 hit points, hits of 4 and 6 end exactly on zero, the boundary that has to count as
    // dead.
    Unit::Enemy& e = g.Spawn("enemy_walker", {3, 3, 0}, [](Unit::Enemy& x) { x.enemyStats->Hp = 10.0f; });
    ASSERT_EQ(g.Spawner().CurrentEnemy(), 1);
    e.TakeDamage(4.0f);
    EXPECT_TRUE(e.IsAlive());
    e.TakeDamage(6.0f);
    EXPECT_FALSE(e.IsAlive());
    EXPECT_TRUE(e.IsInPool());
    EXPECT_EQ(g.Spawner().CurrentEnemy(), 0);
    EXPECT_EQ(gm.CurrentKillCount(), 1);
    EXPECT_EQ(deaths, 1);
    // Hits on a dead enemy change nothing.
    e.TakeDamage(100.0f);
    e.Die();
    EXPECT_EQ(gm.CurrentKillCount(), 1);

    // The same object, out of the pool again, reports its next death once: handlers do not pile up.
    Unit::Enemy& again = g.Spawn("enemy_walker", {3, 3, 0});
    // The rest has a meaning only if the pool hands back the same object, so the test stops here
    // otherwise.
    ASSERT_EQ(&again, &e);
    EXPECT_EQ(again.OnEnemyDie.Count(), 1u);
    again.TakeDamage(1000.0f);
    EXPECT_EQ(gm.CurrentKillCount(), 2);
    EXPECT_EQ(deaths, 2);
}

TEST(Enemy, SkillsStartOnlyWhenTheirCountMatchesTheStats) {
    struct Case {
        size_t entries;
        int inits;
    };
    // The enemy carries one skill throughout, and the number of stat entries varies: none or two
    // must leave it unstarted, one must start it.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}}) {
        EnemyGame g;
        g.StartRun();
        Unit::Enemy& e = *g.Spawner().SpawnEmptyEnemy("enemy_walker", {3, 3, 0});
        auto& skill = e.GetGameObject().AddComponent<CountingSkill>();
        e.skills.push_back(&skill);
        e.enemyStats->Skills.assign(c.entries, {5.0f, 7.0f});
        e.Init({.dmgMul = 3.0f, .scaleEnemy = 2.0f});
        EXPECT_EQ(skill.inits, c.inits) << c.entries << " entries";
        if (c.inits == 1) {
            EXPECT_EQ(skill.Owner, &e);
            EXPECT_FLOAT_EQ(skill.damage, 15.0f);  // 5 x multiplier 1 x dmgMul 3
            EXPECT_FLOAT_EQ(skill.bulletSpeed, 7.0f);
            EXPECT_FLOAT_EQ(skill.parentScale, 2.0f);
        }
        g.Frames(3);
        EXPECT_GT(skill.updated, 0.0f);  // skills get the enemy's update either way
    }
}

TEST(EnemyMover, WalksStraightAtTheVehicleAndFreezesWhileItIsDestroyed) {
    EnemyGame g;
    g.StartRun();
    Unit::Enemy& e = g.Spawn("enemy_walker", {4, 3, 0});
    g.GameSeconds(1.0);
    Vector3 p = e.GetTransform().Position();
    // It starts 5 units away (a 3-4-5 triangle) and covers 1.4 units in the second. The unchanged
    // ratio 3 / 4 shows that it kept to the straight line.
    EXPECT_NEAR(std::hypot(p.x, p.y), 5.0f - 1.4f, 0.03f);
    EXPECT_NEAR(p.y / p.x, 0.75f, 0.01f);
    // Walking left it is mirrored; walking right it is not.
    EXPECT_TRUE(e.enemySpriteController->spr->FlipX());
    // It stands on the left and so walks right, towards the vehicle at the origin.
    Unit::Enemy& left = g.Spawn("enemy_walker", {-3, 0, 0});
    g.Frames(2);
    EXPECT_FALSE(left.enemySpriteController->spr->FlipX());

    // Copied before the destruction, to show that the picture changes while the position does not.
    const std::string frame = e.enemySpriteController->spr->Sprite();
    g.Player().PlayerDie();
    p = e.GetTransform().Position();
    g.RealSeconds(0.3f);  // two frames of the walk; the game stops one real second after the destruction
    EXPECT_EQ(e.GetTransform().Position().x, p.x);
    EXPECT_EQ(e.GetTransform().Position().y, p.y);
    EXPECT_NE(e.enemySpriteController->spr->Sprite(), frame);  // the animation goes on
}

TEST(EnemyMover, KnockBackGoesAwayFromTheSourceOrTowardsItAndShrinksWithMass) {
    struct Case {
        float push;
        float weightMulti;
        bool fromObject;  // pushed from an object at (6, 0) instead of the vehicle
        float expectedX;
    };
    // A walker (Hp 50) at (3, 0) hit for 20: f' = 20 x push / 50, distance f' / mass x 0.5.
    const Case cases[] = {
        {2.0f, 1.0f, false, 3.4f}, {-2.0f, 1.0f, false, 2.6f}, {2.0f, 2.0f, false, 3.2f},
        {2.0f, 4.0f, false, 3.1f}, {2.0f, 1.0f, true, 2.6f},   {0.0f, 1.0f, false, 3.0f},
        {0.1f, 4.0f, false, 3.0f},  // duration 0.001 s: no knock-back at all
    };
    for (const Case& c : cases) {
        EnemyGame g;
        g.StartRun();
        Engine::GameObject& source = g.world.CreateObject("source");
        source.GetTransform().SetPosition({6, 0, 0});
        Unit::Enemy& e = *g.Spawner().SpawnEmptyEnemy("enemy_walker", {3, 0, 0});
        e.enemyStats->MoveSpeed = 0.0f;
        e.Init({.weightMulti = c.weightMulti});
        // Without a source the push is reckoned from the vehicle. From the object at x = 6, away
        // means towards smaller x, so the same push ends at 2.6 and not at 3.4.
        e.TakeDamage(20.0f, c.push, c.fromObject ? &source.GetTransform() : nullptr);
        // Half a second at 60 frames a second, far longer than the longest push here, which takes
        // 0.08 s.
        g.Frames(30);
        // Push 2 gives f' = 20 x 2 / 50 = 0.8, so 0.4 units at mass 1 and 0.1 at mass 4. The last
        // case would move 0.04 / 4 x 0.5 = 0.005 units; the tolerance of 0.001 is tight enough to
        // show that this tiny push is dropped.
        EXPECT_NEAR(e.GetTransform().Position().x, c.expectedX, 1e-3f)
            << "push " << c.push << " weight x" << c.weightMulti << (c.fromObject ? " from the object" : "");
        EXPECT_NEAR(e.GetTransform().Position().y, 0.0f, 1e-4f);
    }
}

TEST(EnemyMover, ASecondKnockBackStartsWhereTheFirstEnds) {
    EnemyGame g;
    g.StartRun();
    Unit::Enemy& e = g.SpawnStill("enemy_walker", {3, 0, 0});
    e.TakeDamage(20.0f, 2.0f);  // 0.4 further over 0.08 s
    // One frame is about a fifth of the 0.08 s push, so the second hit arrives while the first
    // push is still running.
    g.Frames(1);
    e.TakeDamage(20.0f, 2.0f);  // the first jumps to its end, then 0.4 more
    g.Frames(30);
    // 3 + 0.4 + 0.4. Had the second push started from where the enemy was after one frame, it
    // would end short of this. Two hits of 20 leave 10 of the 50 hit points, so it is still alive.
    EXPECT_NEAR(e.GetTransform().Position().x, 3.8f, 1e-3f);
    // A killing hit pushes nothing.
    e.TakeDamage(1000.0f, 5.0f);
    // Tweens are looked up by the transform they move. One left behind would drag the object about
    // after its return to the pool.
    EXPECT_FALSE(g.world.Tweens().IsTweening(&e.GetTransform()));
}

TEST(EnemyMover, EnemiesLeftFarBehindComeBackBeyondTheVehicle) {
    EnemyGame g;
    g.StartRun();
    const Support::ScreenRect s = g.Screen();
    const float offset = g.Spawner().ReSpawnOffset;
    // One enemy lies 3 units beyond the respawn limit and the other half a unit inside it, so both
    // sides of the limit are covered.
    Unit::Enemy& far = g.SpawnStill("enemy_walker", {s.right + offset + 3.0f, 0.5f, 0});
    Unit::Enemy& near = g.SpawnStill("enemy_walker", {s.right + offset - 0.5f, -0.5f, 0});
    const Vector3 before = far.GetTransform().Position();
    g.Frames(1);
    const Vector3 after = far.GetTransform().Position();
    // Mirrored through a point one unit from the vehicle, at 0.6 of the distance.
    EXPECT_LT(after.x, 0.0f);
    // Mirroring far through p gives p - 0.6 x (far - p) = 1.6p - 0.6 x far. As p is one unit from
    // the vehicle, the new distance differs from 0.6 of the old by at most 1.6, which 1.7 covers.
    EXPECT_NEAR(std::hypot(after.x, after.y), 0.6f * std::hypot(before.x, before.y), 1.7f);
    // It must land inside the opposite limit, or it would count as left behind again.
    EXPECT_GT(after.x, s.left - offset);
    EXPECT_FLOAT_EQ(near.GetTransform().Position().x, s.right + offset - 0.5f);
}

TEST(EnemyMover, SolidBodiesKeepEnemiesApartAndTheHeavierMovesLess) {
    EnemyGame g;
    g.StartRun();
    Unit::Enemy& light = g.SpawnStill("enemy_walker", {2.0f, 4.0f, 0});
    Unit::Enemy& heavy = g.SpawnStill("enemy_brute", {2.1f, 4.0f, 0});
    g.Frames(10);
    const Vector3 a = light.GetTransform().Position();
    const Vector3 b = heavy.GetTransform().Position();
    // The two radii add up to 0.9, and a small overlap of 0.02 is allowed. They were placed 0.1
    // apart, so they must have been pushed.
    EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 0.35f + 0.55f - 0.02f);
    // Masses of 1 and 4 would share the movement four to one; the check asks for more than three
    // to one to leave some slack.
    EXPECT_GT(std::fabs(a.x - 2.0f), 3.0f * std::fabs(b.x - 2.1f));  // mass 1 against mass 4
    // Flying enemies are on their own layer: they pass over walking ones.
    Unit::Enemy& flyer = g.SpawnStill("enemy_bat", {a.x, a.y, 0});
    g.Frames(10);
    // It was put exactly on the walker, the strongest overlap there is, and still must not be
    // moved.
    EXPECT_FLOAT_EQ(flyer.GetTransform().Position().x, a.x);
    EXPECT_NE(flyer.GetGameObject().Layer(), light.GetGameObject().Layer());
}

TEST(EnemySpriteController, AnimatesOnGameTimeSortsByHeightAndFlashesOnHits) {
    EnemyGame g;
    g.StartRun();
    Unit::Enemy& e = g.SpawnStill("enemy_walker", {2.0f, 2.345f, 0});
    EnemySpriteController& view = *e.enemySpriteController;
    std::vector<std::string> shown;
    g.GameSeconds(0.075);  // samples fall between two frame changes
    for (int i = 0; i < 5; ++i) {
        g.GameSeconds(0.15);
        shown.push_back(view.spr->Sprite());
    }
    // Five samples over four pictures, so the last one also shows that the walk starts again from
    // the first.
    EXPECT_EQ(shown, (std::vector<std::string>{"enemy_walker_0", "enemy_walker_1", "enemy_walker_2",
                                               "enemy_walker_3", "enemy_walker_0"}));
    // The order falls as y rises, a hundred steps to the unit, so enemies lower on the screen are
    // drawn in front. The hit sprite lies one step above the body it covers.
    EXPECT_EQ(view.spr->SortingOrder(), -234);
    EXPECT_EQ(view.hitSpr->SortingOrder(), -233);

    EXPECT_FALSE(view.IsFlashing());
    e.TakeDamage(1.0f);
    EXPECT_TRUE(view.IsFlashing());
    EXPECT_EQ(view.hitSpr->Sprite(), "enemy_walker_flash");
    // The flash is still there after 0.08 s and gone after 0.13 s, which brackets its length
    // without fixing it.
    g.GameSeconds(0.08);
    EXPECT_TRUE(view.IsFlashing());
    g.GameSeconds(0.05);
    EXPECT_FALSE(view.IsFlashing());

    e.TakeDamage(1.0f, 0.0f, nullptr, true);
    const auto& shock = Pooling::ObjectPooler::Instance->ElectricShockSprite;
    // Which of the shock sprites appears is left open; it just has to be one of that set and not
    // the normal flash.
    EXPECT_NE(std::find(shock.begin(), shock.end(), view.hitSpr->Sprite()), shock.end());

    // A boss's flash is over at once, whatever flashTime says.
    Unit::Enemy& boss = *g.Spawner().SpawnEmptyEnemy("boss_golem", {-2, 2, 0});
    boss.Init({.isBoss = true, .hpMul = 40, .dmgMul = 10, .expMul = 50, .weightMulti = 20, .scaleEnemy = 2.5f});
    boss.TakeDamage(1.0f);
    EXPECT_TRUE(boss.enemySpriteController->IsFlashing());
    g.Frames(1);
    EXPECT_FALSE(boss.enemySpriteController->IsFlashing());

    // Time stopped: no frames change.
    g.GameSeconds(0.05);
    Manager::TimerSystem::Instance->StopTimeScale();
    const std::string frozen = view.spr->Sprite();
    // A second of frames would bring several picture changes at 0.15 s each if the animation did
    // not follow the stopped time.
    g.Frames(60);
    EXPECT_EQ(view.spr->Sprite(), frozen);
}

TEST(EnemySpriteController, SpritesShowOnlyOnScreen) {
    EnemyGame g;
    g.StartRun();
    const Support::ScreenRect s = g.Screen();
    // Half a unit past the edge is still drawn, since part of the sprite can reach into view; one
    // and a half units past is not. The cut-off lies between the two.
    Unit::Enemy& in = g.SpawnStill("enemy_walker", {s.right + 0.5f, 0, 0});
    Unit::Enemy& out = g.SpawnStill("enemy_walker", {s.right + 1.5f, 0, 0});
    g.Frames(1);
    EXPECT_TRUE(in.enemySpriteController->spr->Enabled());
    EXPECT_FALSE(out.enemySpriteController->spr->Enabled());
}
