/*
 * Runs short scripted fights in a simulated game and checks what the special abilities of enemies
 * do: aimed shots, a teleport when hit, guards called by a wounded king, enemies that appear when
 * another dies, and a spider's entry on a rope. A test may first replace the skill setup in the
 * content, because the game takes its content at construction; then it starts the run, spawns an
 * enemy, steps game time or deals damage, and reads the outcome. Outcomes come from the spawner's
 * list of active enemies and from the object pools. The pool helpers take no game argument and go
 * through the pooler's static instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyBullet.h"
#include "game/enemies/EnemyShotSkill.h"
#include "game/enemies/EnemyTeleportSkill.h"
#include "game/enemies/KingSpawnSkill.h"
#include "game/enemies/SpidermanSkill.h"
#include "game/pickups/ItemInGame.h"
#include "game/support/Helper.h"
#include "tests/support/EnemyGame.h"

using EnemyTest::EnemyGame;
using Engine::Vector3;

namespace {

// The shipped content with `kind` carrying only `skill`, with the given skill numbers.
std::function<void(Game::GameContent&)> WithSkill(const std::string& kind, Data::EnemySkillConfig skill,
                                                  float skillDamage = 4.0f, float skillBulletSpeed = 5.0f) {
    // Captures by copy, because the returned function runs after this call has ended and its
    // parameters are gone.
    return [=](Game::GameContent& c) {
        for (Data::EnemyTemplate& t : c.enemies.listEnemy)
            if (t.poolingKey == kind) {
                // Both lists are replaced by exactly one entry. An enemy starts its skills only
                // when their count equals the number of stat entries, so changing one list alone
                // would leave the skill unstarted.
                t.skills = {skill};
                t.enemyStats.Skills = {{skillDamage, skillBulletSpeed}};
            }
    };
}

Data::EnemySkillConfig Shot(float maxDistance, bool piercing = false, bool randomInterval = false,
                            float interval = 3.0f) {
    Data::EnemySkillConfig s;
    s.interval = interval;
    s.Class = "EnemyShotSkill";
    // The prefab name is also the pool key the tests pass to Flying, so the two must stay equal.
    // Piercing is chosen here purely by naming the other prefab.
    s.bulletPrefabs = piercing ? "boss_shot" : "enemy_shot";
    // Zero means no range limit: the bullet then ends at the spot where the vehicle stood when the
    // shot was fired.
    s.maxDistance = maxDistance;
    s.randomInterval = randomInterval;
    return s;
}

// Flying treats a null pool as nothing in the air. Tests that dereference the result directly rely
// on the pool existing by then.
const Pooling::ObjectPooler::Pool* PoolOf(const std::string& key) {
    return Pooling::ObjectPooler::Instance->FindPool(key);
}

// The enemy bullets of the key in the air.
std::vector<SkillEnemy::EnemyBullet*> Flying(const std::string& key) {
    std::vector<SkillEnemy::EnemyBullet*> out;
    // Being in the active list is not enough: the object must be an EnemyBullet and report that it
    // is flying. A missing pool gives an empty result, so a test can ask before the first shot.
    if (const auto* pool = PoolOf(key))
        for (Pooling::PoolingObject* o : pool->activeList)
            if (auto* b = dynamic_cast<SkillEnemy::EnemyBullet*>(o); b && b->IsFlying()) out.push_back(b);
    return out;
}

// The enemies alive of one kind.
std::vector<Unit::Enemy*> Alive(EnemyGame& g, const std::string& kind) {
    // The result is a separate list of pointers, so a caller can kill the enemies while looping
    // over it without disturbing its own loop.
    std::vector<Unit::Enemy*> out;
    for (Unit::Enemy* e : g.Spawner().listActiveEnemy)
        if (e->EnemyId() == kind && e->IsAlive()) out.push_back(e);
    return out;
}

template <class T>
T& SkillOf(Unit::Enemy& e) {
    // Returns the first skill of the wanted type. With none it throws, so wrong content ends the
    // test with a clear message and not with a null reference.
    for (SkillEnemy::EnemyAttackSkill* s : e.skills)
        if (auto* typed = dynamic_cast<T*>(s)) return *typed;
    throw std::logic_error("no such skill on the enemy");
}

float Distance(Vector3 a, Vector3 b) {
    // Depth is dropped: positions that differ in z alone count as the same place.
    return (a.XY() - b.XY()).Magnitude();
}

int CountOnGround(EItemInGame type) {
    int n = 0;
    for (const Game::ItemInGame* i : Pooling::ObjectPooler::Instance->listItemInGames) n += i->type == type;
    return n;
}

}  // namespace

TEST(EnemyShotSkill, ShotsFlyToWhereTheVehicleWasAndMissAVehicleThatMoved) {
    struct Case {
        bool vehicleMoves;
        bool hit;
    };
    // The shot leaves at 3 s, is inspected at 3.1 s and would need 4 / 5 = 0.8 s to arrive. The
    // last look at 4.0 s therefore falls after its end at 3.8 s and well before the second shot at
    // 6 s.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.vehicleMoves ? "the vehicle drives off" : "the vehicle stays");
        EnemyGame g(WithSkill("enemy_shooter", Shot(0.0f), 4.0f, 5.0f));
        g.StartRun();
        const float full = g.Player().CurrentHp();
        Unit::Enemy& shooter = g.SpawnStill("enemy_shooter", {4, 0, 0});
        g.GameSeconds(2.9);
        EXPECT_TRUE(Flying("enemy_shot").empty());
        g.GameSeconds(0.2);  // the first shot, 3 s after the start
        ASSERT_EQ(Flying("enemy_shot").size(), 1u);
        SkillEnemy::EnemyBullet& bullet = *Flying("enemy_shot")[0];
        EXPECT_NEAR(Distance(bullet.Destination(), {0, 0, 0}), 0.0f, 1e-4f);
        EXPECT_NEAR(bullet.GetTransform().Rotation(), 180.0f, 0.01f);  // its art points at the vehicle
        // The vehicle moves after the launch, when the destination is already fixed. A bullet that
        // homed in would still hit it here.
        if (c.vehicleMoves) g.Player().GetTransform().SetPosition({0, 5, 0});
        g.GameSeconds(0.9);  // 4 units at 5 units a second
        EXPECT_TRUE(Flying("enemy_shot").empty()) << "gone on arrival or on the hit";
        EXPECT_FLOAT_EQ(g.Player().CurrentHp(), c.hit ? full - 4.0f : full);
        EXPECT_EQ(shooter.GetTransform().Position().x, 4.0f);
    }
}

TEST(EnemyShotSkill, ARangedShotStopsAtItsRangeAndAPiercingOneFliesOnThroughTheVehicle) {
    struct Case {
        float shooterY;
        float maxDistance;
        bool piercing;
        float endY;       // where the bullet stops
        bool hit;
        bool onAfterHit;  // still flying just after the hit
    };
    const Case cases[] = {
        {10.0f, 8.0f, false, 2.0f, false, false},  // 8 units towards the vehicle fall 2 short
        {6.0f, 8.0f, false, -2.0f, true, false},   // in range: the hit ends it
        {6.0f, 8.0f, true, -2.0f, true, true},     // piercing: on to the end of its range
        {6.0f, 0.0f, true, 0.0f, true, true},      // piercing, no range: to the vehicle's spot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("shooter at " + std::to_string(c.shooterY) + " range " + std::to_string(c.maxDistance) +
                     (c.piercing ? " piercing" : ""));
        const std::string key = c.piercing ? "boss_shot" : "enemy_shot";
        // One shot in the test's time.
        EnemyGame g(WithSkill("enemy_shooter", Shot(c.maxDistance, c.piercing, false, 10.0f), 4.0f, 4.0f));
        g.StartRun();
        const float full = g.Player().CurrentHp();
        g.SpawnStill("enemy_shooter", {0, c.shooterY, 0});
        // The shot is fired at 10 s, so it is caught about 0.02 s into its flight, while its
        // destination can still be read and before it can touch the vehicle.
        g.GameSeconds(10.02);
        ASSERT_EQ(Flying(key).size(), 1u);
        SkillEnemy::EnemyBullet& bullet = *Flying(key)[0];
        EXPECT_NEAR(bullet.Destination().y, c.endY, 1e-3f);
        EXPECT_NEAR(bullet.Destination().x, 0.0f, 1e-3f);
        int hits = 0;
        // Attached to this bullet in flight, so the counter sees hits of this one shot.
        bullet.OnHitPlayer.Add([&](SkillEnemy::EnemyBullet&) { ++hits; });
        // Until just past the vehicle's edge (radius 0.5 plus the bullet's).
        g.GameSeconds((c.shooterY - 0.2f) / 4.0f);
        // For the shooter at 6 the wait is 5.8 / 4 = 1.45 s, which puts the bullet near y = 0.1:
        // inside the vehicle but short of its centre. The last case needs this, as its flight ends
        // at 0 and a longer wait would find the bullet gone. From 10, the bullet has already
        // stopped at y = 2 after 8 / 4 = 2 s.
        EXPECT_EQ(hits, c.hit ? 1 : 0);
        EXPECT_EQ(bullet.IsFlying(), c.onAfterHit);
        // The longest flight is 8 units at 4 units a second, so 3 s more outlasts it, yet stays
        // clear of the next shot at 20 s.
        g.GameSeconds(3.0);
        EXPECT_TRUE(Flying(key).empty());
        EXPECT_EQ(hits, c.hit ? 1 : 0) << "a piercing bullet hits once in passing";
        EXPECT_FLOAT_EQ(g.Player().CurrentHp(), c.hit ? full - 4.0f : full);
    }
}

// Measures the time between shots by watching the number of bullets in the air frame by frame, for
// a fixed interval and for three seeds of a random one. The intervals drawn are collected over the
// cases and compared at the end.
TEST(EnemyShotSkill, ShootsAtOneIntervalForItsWholeLifeAndStopsWhenItGoesBackToThePool) {
    struct Case {
        bool randomInterval;
        uint64_t seed;
    };
    std::set<float> drawn;
    for (Case c : {Case{false, 1}, Case{true, 1}, Case{true, 2}, Case{true, 3}}) {
        SCOPED_TRACE(std::string(c.randomInterval ? "random, seed " : "fixed, seed ") + std::to_string(c.seed));
        // A range of 0.5 at 5 units a second keeps a bullet in the air for 0.1 s. The count is
        // back at zero before the next shot, so each rise marks one new shot, and nothing reaches
        // the vehicle 6 units away.
        EnemyGame g(WithSkill("enemy_shooter", Shot(0.5f, false, c.randomInterval)));
        // Seeded before the enemy spawns, because its interval is already drawn when the skill is
        // read below.
        g.world.GetRandom().Seed(c.seed);
        g.StartRun();
        Unit::Enemy& shooter = g.SpawnStill("enemy_shooter", {6, 0, 0});
        const auto& skill = SkillOf<SkillEnemy::EnemyShotSkill>(shooter);
        // A copy, not a reference, so that the comparison after the shooting can notice a second
        // draw.
        const float interval = skill.interval;
        if (c.randomInterval) {
            EXPECT_GE(interval, 1.0f);
            EXPECT_LE(interval, 5.0f);
            drawn.insert(interval);
        } else {
            EXPECT_FLOAT_EQ(interval, 3.0f);
        }
        const double start = g.world.GetTime().time;
        std::vector<double> shots;
        size_t before = 0;
        // 26 s leaves room for five shots even at the longest interval: 5, 10, 15, 20 and 25 s.
        while (g.world.GetTime().time < start + 26.0) {
            g.Frames(1);
            const size_t now = Flying("enemy_shot").size();
            if (now > before) shots.push_back(g.world.GetTime().time - start);
            before = now;
        }
        ASSERT_GE(shots.size(), 5u);
        // Each shot one interval after the one before (to the frame).
        EXPECT_NEAR(shots[0], interval, 1.0 / 60.0 + 1e-3);
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_NEAR(shots[i] - shots[i - 1], interval, 1.0 / 60.0 + 1e-3) << "shot " << i;
        EXPECT_FLOAT_EQ(skill.interval, interval) << "drawn once";

        shooter.Despawn();
        g.GameSeconds(12.0);
        EXPECT_TRUE(Flying("enemy_shot").empty()) << "no shot after the enemy went back to its pool";
    }
    // Equal values collapse in a set, so a size of three means the three seeds gave three
    // different intervals. The fixed case adds nothing to it.
    EXPECT_EQ(drawn.size(), 3u) << "each life draws its own interval";
}

TEST(EnemyTeleportSkill, AHitSendsItAwayInSmokeAtMostOnceInItsCooldown) {
    struct Case {
        float scale;
    };
    for (Case c : {Case{1.0f}, Case{2.5f}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        Data::EnemySkillConfig config;
        config.Class = "EnemyTeleportSkill";
        config.cooldown = 3.0f;
        config.DistanceTele = 2.0f;
        config.smokeFx = "fx_enemy_smoke";
        EnemyGame g(WithSkill("enemy_ghost", config, 0.0f, 0.0f));
        g.StartRun();
        Unit::Enemy& ghost = *g.Spawner().SpawnEmptyEnemy("enemy_ghost", {4, 4, 0});
        // Standing still, so a change of position measured below comes from the teleport and not
        // from walking.
        ghost.enemyStats->MoveSpeed = 0.0f;
        ghost.Init({.hpMul = 100.0f, .scaleEnemy = c.scale});
        auto& teleport = SkillOf<SkillEnemy::EnemyTeleportSkill>(ghost);
        auto jumped = [&](Vector3 from) { return Distance(ghost.GetTransform().Position(), from); };

        Vector3 at = ghost.GetTransform().Position();
        ghost.TakeDamage(1.0f);
        // The jump grows with the enemy's size: 2 units at scale 1, and 2 x 2.5 = 5 units at scale
        // 2.5.
        EXPECT_NEAR(jumped(at), 2.0f * c.scale, 1e-3f);
        EXPECT_EQ(PoolOf("fx_enemy_smoke")->activeList.size(), 2u) << "where it left and where it arrived";
        EXPECT_FALSE(teleport.Ready());

        // Taken anew after the first jump. The two refused hits and the later accepted one are all
        // measured from this spot.
        at = ghost.GetTransform().Position();
        g.GameSeconds(1.0);
        ghost.TakeDamage(1.0f);  // within the 3 s
        g.GameSeconds(1.5);
        ghost.TakeDamage(1.0f);
        EXPECT_NEAR(jumped(at), 0.0f, 1e-4f);

        // The refused hits at 1.0 s and 2.5 s must not restart the cooldown: had the one at 2.5 s
        // done so, this hit at 3.1 s would be refused too.
        g.GameSeconds(0.6);  // 3.1 s after the first
        ghost.TakeDamage(1.0f);
        EXPECT_NEAR(jumped(at), 2.0f * c.scale, 1e-3f);
    }
}

TEST(KingSpawnSkill, TheGuardComesOnceWhenAHitLeavesTheKingBelowThirtyPercent) {
    struct Case {
        float firstTo, secondTo;  // share of the hit points left after each hit (0: the hit kills)
        int guards;
    };
    const Case cases[] = {
        {0.31f, 0.29f, 6},
        {0.5f, 0.35f, 0},
        {0.31f, 0.0f, 0},  // a killing hit calls nobody
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstTo) + " then " + std::to_string(c.secondTo));
        EnemyGame g;
        g.StartRun();
        Unit::Enemy& king = *g.Spawner().SpawnEmptyEnemy("boss_king", {5, 5, 0});
        king.enemyStats->MoveSpeed = 0.0f;
        king.Init({.isBoss = true, .hpMul = 40.0f, .dmgMul = 10.0f, .expMul = 50.0f, .weightMulti = 20.0f,
                   .scaleEnemy = 2.5f});
        const float max = king.MaxHP();
        // Damage is given as a share of the maximum. To be left with 0.31 the king loses 0.69 of
        // it, which is just above the threshold and must call nobody yet.
        king.TakeDamage(max * (1.0f - c.firstTo));
        EXPECT_TRUE(Alive(g, "enemy_king_guard").empty());
        // Going from 0.31 to 0.29 takes 0.02 of the maximum and crosses the threshold. For a kill
        // the full maximum is dealt, which is more than whatever is left, so rounding cannot spare
        // the king.
        king.TakeDamage(c.secondTo > 0.0f ? max * (c.firstTo - c.secondTo) : max);
        // In the first case this takes the king from 29 to about 24 percent, and the count must
        // still be six, not twelve.
        king.TakeDamage(c.secondTo > 0.0f ? max * 0.05f : 0.0f);  // further hits call nobody more
        const std::vector<Unit::Enemy*> guards = Alive(g, "enemy_king_guard");
        ASSERT_EQ(guards.size(), static_cast<size_t>(c.guards));
        if (guards.empty()) continue;

        // A ring 2 x 2.5 units around the king, 60 degrees apart from a random start; ordinary enemies
        // with the king's multipliers and size and its tint.
        std::vector<float> angles;
        for (Unit::Enemy* guard : guards) {
            const Vector3 d = guard->GetTransform().Position() - king.GetTransform().Position();
            EXPECT_NEAR(d.XY().Magnitude(), 5.0f, 1e-3f);
            angles.push_back(Support::Helper::Get2DAngle(d.XY()));
            EXPECT_FALSE(guard->IsBoss());
            EXPECT_FLOAT_EQ(guard->ParentScale(), 2.5f);
            EXPECT_FLOAT_EQ(guard->HpMul(), 40.0f);
            EXPECT_FLOAT_EQ(guard->MaxHP(), 4.0f * 40.0f);
        }
        // The ring starts at a random angle and may wrap round: a start at 100 gives 100, 160,
        // 220, 280, 340, 40. Sorted, neighbours are 60 apart. Five such gaps leave 60 for the
        // sixth, which needs no check.
        std::sort(angles.begin(), angles.end());
        for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 60.0f, 0.05f);
        EXPECT_TRUE(SkillOf<SkillEnemy::KingSpawnSkill>(king).Executed());
    }
}

TEST(CallHuckBusterSkill, ADyingBossCallsDownABossThatLeavesBossRewardsInTurn) {
    struct Case {
        bool boss;
        int chests;
    };
    for (Case c : {Case{true, 2}, Case{false, 0}}) {
        SCOPED_TRACE(c.boss ? "a boss" : "an ordinary enemy");
        EnemyGame g;
        g.StartRun();
        const Vector3 spot{6, 3, 0};
        Unit::Enemy& demon = *g.Spawner().SpawnEmptyEnemy("boss_demon", spot);
        demon.enemyStats->MoveSpeed = 0.0f;
        if (c.boss)
            demon.Init({.isBoss = true, .hpMul = 30.0f, .dmgMul = 10.0f, .expMul = 50.0f, .weightMulti = 20.0f,
                        .scaleEnemy = 2.5f});
        else
            demon.Init();
        demon.Die();
        EXPECT_EQ(CountOnGround(EItemInGame::Boss_Chest), c.boss ? 1 : 0);

        const std::vector<Unit::Enemy*> called = Alive(g, "enemy_bomber");
        // No frame has been stepped since the death, so the called enemy must appear within Die
        // itself.
        ASSERT_EQ(called.size(), 1u);
        Unit::Enemy& bomber = *called[0];
        EXPECT_EQ(bomber.IsBoss(), c.boss);
        EXPECT_FLOAT_EQ(bomber.HpMul(), c.boss ? 30.0f : 1.0f);
        EXPECT_FLOAT_EQ(bomber.ParentScale(), c.boss ? 2.5f : 1.0f);
        // From one screen height above, straight down in half a second, neither walking nor pushed.
        EXPECT_NEAR(bomber.GetTransform().Position().y, spot.y + g.Screen().Height(), 1e-3f);
        EXPECT_NEAR(bomber.GetTransform().Position().x, spot.x, 1e-4f);
        EXPECT_TRUE(bomber.mover->movingOnTween);
        // A strong push in mid-fall: x must stay on the spot, so a knock-back must not take over
        // from the fall.
        bomber.TakeDamage(1.0f, 50.0f);
        // Half of the half second brings it down half of the height, so the fall runs at constant
        // speed.
        g.GameSeconds(0.25);
        EXPECT_NEAR(bomber.GetTransform().Position().x, spot.x, 1e-4f);
        EXPECT_NEAR(bomber.GetTransform().Position().y, spot.y + g.Screen().Height() * 0.5f, 0.2f);
        // 0.55 s in all, 0.05 s past the landing. It has begun to walk by then, hence the wider
        // tolerance.
        g.GameSeconds(0.3);
        EXPECT_NEAR(Distance(bomber.GetTransform().Position(), spot), 0.0f, 0.1f);
        EXPECT_FALSE(bomber.mover->movingOnTween) << "it walks once it has landed";

        bomber.Die();
        // The first chest is still lying there, so a called boss brings the count to two; the
        // ordinary pair leaves none.
        EXPECT_EQ(CountOnGround(EItemInGame::Boss_Chest), c.chests);
    }
}

TEST(KagenBunshinSkill, ADyingSplitterLeavesThreeOrdinaryShadowsAroundItsSpot) {
    EnemyGame g;
    g.StartRun();
    const Vector3 spot{-5, 4, 0};
    Unit::Enemy& splitter = *g.Spawner().SpawnEmptyEnemy("enemy_splitter", spot);
    splitter.enemyStats->MoveSpeed = 0.0f;
    splitter.Init({.isBoss = true, .hpMul = 40.0f, .dmgMul = 10.0f, .scaleEnemy = 2.5f});
    const Engine::Color tint{0.5f, 0.2f, 0.9f, 0.8f};
    // Set before the death, because the shadows take over the colour the splitter has when it
    // dies.
    splitter.enemySpriteController->spr->SetColor(tint);
    const int killsBefore = g.Gameplay().CurrentKillCount();
    splitter.Die();
    const std::vector<Unit::Enemy*> shadows = Alive(g, "enemy_shadow");
    ASSERT_EQ(shadows.size(), 3u);
    for (Unit::Enemy* s : shadows) {
        EXPECT_LE(Distance(s->GetTransform().Position(), spot), 2.5f + 1e-4f);
        EXPECT_FALSE(s->IsBoss());
        EXPECT_FLOAT_EQ(s->ParentScale(), 2.5f);
        // The base of 12 hit points times the splitter's multiplier of 40 gives 480. The shadows
        // inherit the multiplier and the size, but not the boss status.
        EXPECT_FLOAT_EQ(s->MaxHP(), 12.0f * 40.0f);
        EXPECT_EQ(s->enemySpriteController->spr->GetColor().b, tint.b);
    }
    // They are ordinary enemies: their deaths count.
    for (Unit::Enemy* s : shadows) s->Die();
    // One for the splitter and three for its shadows.
    EXPECT_EQ(g.Gameplay().CurrentKillCount(), killsBefore + 4);
    EXPECT_TRUE(Alive(g, "enemy_shadow").empty());
}

// Follows the arrival along its timeline, with the clock at 0.25, 0.75, 1.19, 1.25, 2.3 and 2.8 s:
// rope strung, swinging, end of the swing, rope gone, landed, walking. The waits add up, so
// changing one shifts every later check.
TEST(SpidermanSkill, ASpiderSwingsInOnARopeFromAboveTheScreenThenLandsAndWalks) {
    EnemyGame g;
    g.StartRun();
    const Support::ScreenRect screen = g.Screen();
    const Vector3 start{screen.right + 2.0f, 1.0f, 0};
    Unit::Enemy& spider = g.Spawn("enemy_spider", start);
    auto& skill = SkillOf<SkillEnemy::SpidermanSkill>(spider);
    ASSERT_NE(skill.Rope(), nullptr);
    EXPECT_TRUE(spider.mover->movingOnTween);
    EXPECT_TRUE(skill.Arriving());

    g.GameSeconds(0.25);  // the rope is strung from its anchor to the spider
    const Vector3 anchor = skill.Rope()->GetTransform().Position();
    EXPECT_NEAR(anchor.y, screen.top + 2.0f, 1e-3f);
    // The anchor's x is bounded but not fixed, so the checks that follow are made relative to the
    // anchor measured here.
    EXPECT_GE(anchor.x, screen.left + 2.0f);
    EXPECT_LE(anchor.x, screen.right - 2.0f);
    // The rope is stretched by its x scale, which therefore reads as its length in units.
    const float length = skill.Rope()->GetTransform().LocalScale().x;
    EXPECT_NEAR(length, Distance(anchor, start), 1e-3f);

    g.GameSeconds(0.5);  // swinging: it hangs at the rope's end
    // The distance to the anchor stays equal to the rope's length, so the path is an arc and not a
    // straight line.
    EXPECT_NEAR(Distance(spider.GetTransform().Position(), anchor), length, 1e-3f);

    g.GameSeconds(0.44);  // the swing ends under the anchor
    const Vector3 letGo = spider.GetTransform().Position();
    EXPECT_NEAR(letGo.x, anchor.x, 0.05f);
    EXPECT_NEAR(letGo.y, anchor.y - length, 0.05f);
    g.GameSeconds(0.06);  // and the rope goes
    EXPECT_EQ(skill.Rope(), nullptr);
    EXPECT_TRUE(PoolOf("enemy_spider_rope")->activeList.empty());
    EXPECT_TRUE(spider.mover->movingOnTween);

    g.GameSeconds(1.05);  // one spinning jump of 2 units, then it walks
    EXPECT_FALSE(skill.Arriving());
    EXPECT_FALSE(spider.mover->movingOnTween);
    EXPECT_FLOAT_EQ(spider.GetTransform().Rotation(), 0.0f);
    const Vector3 landed = spider.GetTransform().Position();
    EXPECT_NEAR(Distance(landed, letGo), 2.0f, 0.1f);
    g.GameSeconds(0.5);
    // The vehicle stands at the origin, so a shrinking distance to it shows that normal walking
    // has taken over.
    EXPECT_LT(Distance(spider.GetTransform().Position(), {0, 0, 0}), Distance(landed, {0, 0, 0}));
}

TEST(SpidermanSkill, ASpiderThatDiesOnItsRopeTakesTheRopeWithIt) {
    EnemyGame g;
    g.StartRun();
    Unit::Enemy& spider = g.Spawn("enemy_spider", {3, -2, 0});
    g.GameSeconds(0.5);
    ASSERT_EQ(PoolOf("enemy_spider_rope")->activeList.size(), 1u);
    spider.Die();
    EXPECT_TRUE(PoolOf("enemy_spider_rope")->activeList.empty());
    // By the timings of the test above about 1.8 s of the arrival were still to come. Waiting 2 s
    // would expose a swing or jump that went on after the death.
    g.GameSeconds(2.0);  // nothing moves the pooled spider any more
    EXPECT_TRUE(spider.IsInPool());
}
