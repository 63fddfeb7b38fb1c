/*
 * Runs the flame gun and the fires it leaves in a simulated game, stepping time by frames and
 * comparing the outcome with numbers worked out by hand. FlameGame sets up a run without waves or
 * critical hits; a test then either lets a burst play by itself or calls StopAction and triggers
 * single casts through CastDamage and PlayFx. RecordingFlame logs when a burst ticks and puffs,
 * Hits logs what an enemy receives, and Gaps turns logged times into intervals. Evolve supplies
 * the variant that sets enemies burning, whose fires are pooled objects used again later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/Enemy.h"
#include "game/skills/FlameGunActiveSkill.h"
#include "game/skills/bullets/FlameGunBurningBullet.h"
#include "game/skills/bullets/FlameGunEvoleGroundBurn.h"
#include "game/support/AnimationEffect.h"
#include "game/support/Helper.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/SkillGame.h"

using SkillTest::SkillGame;

using SkillTest::Config;

namespace {

// Length of one simulated step in seconds. Events are seen at frame steps, so the time checks
// below allow one frame of lateness, plus one percent for rounding.
constexpr float Frame = TestSupport::TestGame::FrameStep;

// The flame gun that notes when it ticks and when it puffs, set up like the scene's own.
class RecordingFlame : public Skill::FlameGunActiveSkill {
public:
    std::vector<double> ticks, puffs;
    // The time is noted first and the base method still runs, so a recorded burst behaves like an
    // unrecorded one.
    void CastDamage() override {
        ticks.push_back(GetWorld().GetTime().time);
        FlameGunActiveSkill::CastDamage();
    }
    void PlayFx() override {
        puffs.push_back(GetWorld().GetTime().time);
        FlameGunActiveSkill::PlayFx();
    }
};

// The zones send nobody and no hit is critical; the flame vehicle's run, its weapons stopped until a test
// starts what it watches.
class FlameGame : public SkillGame {
public:
    // The tweak goes to the base constructor, so changed config values are in place before
    // StartRun hands out the vehicle's flame gun.
    explicit FlameGame(const std::function<void(Game::GameContent&)>& tweak = {})
        : SkillGame(1, TestSupport::Quietly(tweak)) {
        NoCriticalHits();
        StartRun(EVehicleType::Flame_Gun_Vehicle);
    }

    // The cast is to a reference, so a skill of another type throws std::bad_cast instead of
    // giving a null pointer.
    Skill::FlameGunActiveSkill& Flame() {
        return dynamic_cast<Skill::FlameGunActiveSkill&>(
            *Controller().activeSkillDict.Get(EActiveSkill::Flame_Gun));
    }
    // The evolution, taken as the choice screen hands it over once its conditions are met.
    Skill::FlameGunActiveSkill& Evolve() {
        // The order matters: the weapon's levels and the area passive come before the evolution,
        // which depends on them. The passive also affects the area, so tests read the circle's
        // place from the skill rather than assume it.
        Take("Flame_Gun", 4);
        Take("Effect_Area_Increase");
        Take("Flame_Gun_Evole");
        return dynamic_cast<Skill::FlameGunActiveSkill&>(
            *Controller().evoleSkillDict.Get(EEvoleSkill::Flame_Gun_Evole));
    }
    // A RecordingFlame in place of the scene's flame gun, taken afresh.
    RecordingFlame& Recording() {
        Skill::FlameGunActiveSkill& shipped = Flame();
        Controller().StopAction();
        Engine::GameObject& go = world.CreateObject("RecordingFlame", &Controller().GetTransform());
        // The object is switched off before the component is added, so that the fields below are
        // filled in before the skill starts to work.
        go.SetActive(false);
        auto& flame = go.AddComponent<RecordingFlame>();
        flame.SkillType = EActiveSkill::Flame_Gun;
        // The puff prefab and the cast layers are borrowed from the scene's gun, while the damage
        // circle is a new one under this object, so the two guns do not share a circle.
        flame.flameFx = shipped.flameFx;
        flame.layerCast = shipped.layerCast;
        Engine::GameObject& circle = world.CreateObject("DamagingCircle", &go.GetTransform());
        auto& shape = circle.AddComponent<Engine::CircleCollider2D>(0.5f);
        shape.SetEnabled(false);
        flame.damagingCircle = &shape;
        Controller().activeSkills.push_back(&flame);
        // The old entry and the list are cleared before GenDic, and Take comes last, because the
        // code Flame_Gun must lead to the recording skill for its ticks to be logged. No frame
        // passes in this method, so the burst begins at the game time of the call.
        Controller().activeSkillDict.Erase(EActiveSkill::Flame_Gun);
        Controller().activeSkillList.clear();
        Controller().GenDic();
        Take("Flame_Gun");
        return flame;
    }

    // A standing enemy; `hp` hit points.
    Unit::Enemy& Enemy(Engine::Vector3 pos, float hp = 100000.0f) {
        Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy("enemy_walker", pos);
        // Speed and hit points are written before Init so that the enemy starts from them. The
        // large default keeps an enemy alive through a whole test, and damage is then read as
        // MaxHP minus CurrentHp.
        e->enemyStats->MoveSpeed = 0.0f;
        e->enemyStats->Hp = hp;
        e->Init();
        return *e;
    }
    // World position at the moment of the call. While the circle hangs on the muzzle it follows
    // the vehicle's aim, so a test reads it just before placing an enemy.
    Engine::Vector3 CircleCentre(const Skill::FlameGunActiveSkill& f) const {
        return f.damagingCircle->GetTransform().Position();
    }
};

// The game times of every hit an enemy takes, with its damage.
struct Hits {
    std::vector<double> at;
    std::vector<float> damage;
    void Watch(Unit::Enemy& e, const Engine::World& world) {
        // The handler keeps pointers to this Hits and to the world, so both must stay in place for
        // as long as the enemy can be hurt.
        e.OnReviceDamage.Add([this, &world](Engine::Vector3, float d, bool) {
            at.push_back(world.GetTime().time);
            damage.push_back(d);
        });
    }
};

// Gaps between successive times.
std::vector<double> Gaps(double start, const std::vector<double>& times) {
    // The first gap is measured from the start, so a late first event shows up too: start 0 with
    // times 0.2 and 0.4 gives 0.2 and 0.2. No times give no gaps.
    std::vector<double> gaps;
    double last = start;
    for (double t : times) {
        gaps.push_back(t - last);
        last = t;
    }
    return gaps;
}

}  // namespace

TEST(FlameGunActiveSkill, ABurstTicksAndPuffsAtItsRatesAndReAimsEverySecondForItsDuration) {
    struct Case {
        float hitPerSec;
        int bullets;
        float duration;
        double tick;  // seconds between damage ticks; puffs come twice as often
        int ticks, puffs, reAims;
    };
    // The tick is one over hits per second plus bullets: 4 + 1 gives 0.2 s, 6 + 2 gives 0.125 s, 3
    // + 0 gives a third. Counts are the whole periods that fit into the duration: 1.3 s holds 10
    // ticks of 0.125 s and 20 puffs of 0.0625 s, while 2.2 s holds 6 ticks, 13 puffs and 2
    // re-aims. The durations avoid whole multiples, so rounding cannot change a count.
    for (const Case c : {Case{4.0f, 1, 1.05f, 0.2, 5, 10, 1}, Case{6.0f, 2, 1.3f, 0.125, 10, 20, 1},
                         Case{3.0f, 0, 2.2f, 1.0 / 3.0, 6, 13, 2}}) {
        SCOPED_TRACE(testing::Message() << c.hitPerSec << " hits, " << c.bullets << " bullets");
        FlameGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& flame = Config(content, EActiveSkill::Flame_Gun);
            flame.BaseHitPerSec = c.hitPerSec;
            flame.BaseBulletNumb = c.bullets;
            flame.BaseDuration = c.duration;
            flame.BaseCooldown = 10.0f;
        });
        // The aim point is put somewhere no target is: each re-aim writes the target's place over it.
        const Engine::Vector3 nowhere{1234.0f, 0.0f, 0.0f};
        g.Player().Target = nowhere;
        const double start = g.Now();
        RecordingFlame& flame = g.Recording();
        EXPECT_FLOAT_EQ(flame.DamagePeriod(), static_cast<float>(c.tick));
        EXPECT_FLOAT_EQ(flame.PicturePeriod(), static_cast<float>(c.tick / 2.0));
        EXPECT_NE(g.Player().Target.x, nowhere.x) << "aimed at the activation";
        std::vector<double> reAims;
        g.Player().Target = nowhere;
        // Three seconds outlast the longest burst of 2.2 s but stay well inside the 10 s cooldown,
        // so exactly one burst is counted.
        while (g.Now() < start + 3.0) {
            g.Frames(1);
            if (g.Player().Target.x != nowhere.x) {
                reAims.push_back(g.Now() - start);
                // The marker is put back after each re-aim; otherwise the next one would write
                // over a real target and go unnoticed.
                g.Player().Target = nowhere;
            }
        }
        ASSERT_EQ(static_cast<int>(flame.ticks.size()), c.ticks);
        ASSERT_EQ(static_cast<int>(flame.puffs.size()), c.puffs);
        for (double gap : Gaps(start, flame.ticks)) EXPECT_NEAR(gap, c.tick, Frame * 1.01);
        for (double gap : Gaps(start, flame.puffs)) EXPECT_NEAR(gap, c.tick / 2.0, Frame * 1.01);
        ASSERT_EQ(static_cast<int>(reAims.size()), c.reAims);
        for (size_t i = 0; i < reAims.size(); ++i)
            EXPECT_NEAR(reAims[i], 1.0 * static_cast<double>(i + 1), Frame * 1.01);
    }
}

TEST(FlameGunActiveSkill, TheCircleSitsAheadOfTheMuzzleAndHurtsWhatIsInItOnly) {
    // Without push-back, a hit leaves the enemies where they were placed relative to the circle.
    FlameGame g([](Game::GameContent& c) { Config(c, EActiveSkill::Flame_Gun).PushBackForce = 0.0f; });
    Skill::FlameGunActiveSkill& flame = g.Flame();
    ASSERT_NE(flame.damagingCircle, nullptr);
    EXPECT_EQ(flame.damagingCircle->GetTransform().Parent(), flame.firePos);
    // With an area scale of 2 the radius is 1 and the centre lies 1.1 ahead, so the circle starts
    // 0.1 in front of the muzzle instead of covering it.
    EXPECT_FLOAT_EQ(flame.damagingCircle->Radius(), flame.baseAreaScale * 0.5f);
    EXPECT_FLOAT_EQ(flame.damagingCircle->GetTransform().LocalPosition().y, flame.baseAreaScale * 0.55f);
    g.Controller().StopAction();

    const Engine::Vector3 centre = g.CircleCentre(flame);
    const Engine::Vector2 ahead = flame.firePos->Up();
    Unit::Enemy& inside = g.Enemy(centre);
    // One enemy stands half a unit within the rim and the other a full unit past it, both along
    // the muzzle's direction, so only the radius decides who is hurt.
    Unit::Enemy& edge = g.Enemy(centre + Engine::Vector3(ahead * (flame.baseAreaScale * 0.5f - 0.5f)));
    Unit::Enemy& beyond = g.Enemy(centre + Engine::Vector3(ahead * (flame.baseAreaScale * 0.5f + 1.0f)));
    g.Frames(1);
    flame.CastDamage();
    EXPECT_FLOAT_EQ(inside.MaxHP() - inside.CurrentHp(), flame.baseDamage);
    EXPECT_FLOAT_EQ(edge.MaxHP() - edge.CurrentHp(), flame.baseDamage);
    EXPECT_FLOAT_EQ(beyond.MaxHP() - beyond.CurrentHp(), 0.0f);
    EXPECT_EQ(Bullet::FlameGunBurningBullet::BurningOn(inside), nullptr)
        << "only the evolved flame sets fires";

    // Given back when the run ends: on the skill again, whatever becomes of the vehicle's gun.
    g.Gameplay().EndGame(false);
    g.Frames(2);
    EXPECT_EQ(flame.damagingCircle->GetTransform().Parent(), &flame.GetTransform());
}

TEST(FlameGunActiveSkill, AnAreaPassiveTakenLaterWidensThePuffsButNotTheDamageCircle) {
    struct Case {
        int areaLevels;  // of 50 each
    };
    for (const Case c : {Case{0}, Case{1}, Case{2}}) {
        SCOPED_TRACE(c.areaLevels);
        // At 50 per level the scale grows by half of its first value each time: two levels double
        // it. The circle keeps the size it had when the weapon was taken, and the case with no
        // levels is the baseline.
        FlameGame g([](Game::GameContent& content) {
            content.skills.dataSkill.PassiveSkillData.Find(EPassiveSkill::Effect_Area_Increase)
                ->ValuePerLevel = 50.0f;
        });
        Skill::FlameGunActiveSkill& flame = g.Flame();
        const float taken = flame.baseAreaScale;
        g.Take("Effect_Area_Increase", c.areaLevels);
        const float now = taken * (1.0f + 0.5f * static_cast<float>(c.areaLevels));
        EXPECT_FLOAT_EQ(flame.baseAreaScale, now);
        EXPECT_FLOAT_EQ(flame.damagingCircle->Radius(), taken * 0.5f);
        EXPECT_FLOAT_EQ(flame.damagingCircle->GetTransform().LocalPosition().y, taken * 0.55f);

        g.Controller().StopAction();
        for (int i = 0; i < 20; ++i) flame.PlayFx();
        const std::vector<Pooling::PoolingObject*> puffs = g.Live(flame.flameFx);
        ASSERT_GE(puffs.size(), 20u);
        float smallest = 1e9f, largest = 0.0f;
        for (const Pooling::PoolingObject* p : puffs) {
            smallest = std::min(smallest, p->GetTransform().LocalScale().x);
            largest = std::max(largest, p->GetTransform().LocalScale().x);
            // Turned like the muzzle, tilted by at most randomAngle.
            EXPECT_LE(
                std::fabs(Engine::Mathf::DeltaAngle(flame.firePos->Rotation(), p->GetTransform().Rotation())),
                flame.randomAngle + 1e-3f);
        }
        // A puff's size is drawn between 0.8 and 1.2 of the current scale, so a scale of 3 gives
        // 2.4 to 3.6. Twenty puffs must cover more than half of that range, which a fixed size
        // would fail.
        EXPECT_GE(smallest, now * 0.8f - 1e-4f);
        EXPECT_LE(largest, now * 1.2f + 1e-4f);
        EXPECT_GT(largest - smallest, now * 0.2f) << "spread over the range";
    }
}

TEST(FlameGunActiveSkill, APuffPlaysItsFramesInHalfASecondOverTheFlameSpeed) {
    struct Case {
        float speed;
        float playTime;
    };
    // Half a second divided by the speed: 0.5 / 2 is 0.25 s and 0.5 / 4 is 0.125 s.
    for (const Case c : {Case{2.0f, 0.25f}, Case{4.0f, 0.125f}}) {
        SCOPED_TRACE(c.speed);
        FlameGame g([&](Game::GameContent& content) {
            Config(content, EActiveSkill::Flame_Gun).BaseBulletSpeed = c.speed;
        });
        Skill::FlameGunActiveSkill& flame = g.Flame();
        g.Controller().StopAction();
        flame.PlayFx();
        const std::vector<Pooling::PoolingObject*> puffs = g.Live(flame.flameFx);
        ASSERT_EQ(puffs.size(), 1u);
        auto* puff = dynamic_cast<Effect::AnimationEffect*>(puffs[0]);
        ASSERT_NE(puff, nullptr);
        EXPECT_FLOAT_EQ(puff->PlayTime(), c.playTime);
        // Its frames one interval each, then one more interval before it goes back.
        const float step = c.playTime / static_cast<float>(puff->spriteSet.size());
        // This stops in the middle of the extra interval, when the puff must still be out. With
        // five sprites and 0.25 s, a step is 0.05 s: the puff is still out at 0.275 s and back
        // soon after 0.3 s.
        g.GameSeconds(c.playTime + step * 0.5f);
        EXPECT_FALSE(puff->IsInPool());
        g.GameSeconds(step + 2.0f * Frame);
        EXPECT_TRUE(puff->IsInPool());
    }
}

TEST(FlameGunBurningBullet, AnEnemyTheEvolvedFlameTouchedBurnsAtHalfTheHitForSevenTenthsOfTheDuration) {
    struct Case {
        float damage, hitPerSec, duration;
        float burn;  // damage of each burn tick
        double tick, lasts;
    };
    // The first case burns for 20 / 2 = 10 every 1 / 5 = 0.2 s, for 0.7 * 3 = 2.1 s. The second
    // burns for 15 every 0.25 s, for 1.4 s. Bullets do not speed up the burn as they do the
    // flame's own ticks.
    for (const Case c :
         {Case{20.0f, 5.0f, 3.0f, 10.0f, 0.2, 2.1}, Case{30.0f, 4.0f, 2.0f, 15.0f, 0.25, 1.4}}) {
        SCOPED_TRACE(testing::Message()
                     << c.damage << " damage, " << c.hitPerSec << " hits, " << c.duration << " s");
        FlameGame g;
        Skill::FlameGunActiveSkill& flame = g.Evolve();
        // The burst is stopped first, so that the single CastDamage below is the only touch and
        // the burn's clock starts at a known time. The stats are then set directly, free of levels
        // and passives.
        g.Controller().StopAction();
        flame.baseDamage = c.damage;
        flame.baseHitPerSec = c.hitPerSec;
        flame.baseDuration = c.duration;
        flame.pushBackForce = 0.0f;
        Unit::Enemy& e = g.Enemy(g.CircleCentre(flame));
        Hits hits;
        hits.Watch(e, g.world);
        g.Frames(1);

        const double touched = g.Now();
        flame.CastDamage();  // the last touch
        Bullet::FlameGunBurningBullet* burn = Bullet::FlameGunBurningBullet::BurningOn(e);
        ASSERT_NE(burn, nullptr);
        EXPECT_EQ(burn->GetTransform().Parent(), &e.GetTransform());
        EXPECT_EQ(burn->e, &e);
        // The two waits bracket the end of the burn, from 0.05 s before it to 0.05 s after it.
        g.GameSeconds(static_cast<float>(c.lasts) - 0.05f);
        EXPECT_FALSE(burn->IsInPool()) << "still burning just before its end";
        g.GameSeconds(0.1f);
        EXPECT_TRUE(burn->IsInPool());
        EXPECT_EQ(Bullet::FlameGunBurningBullet::BurningOn(e), nullptr);

        // 2.1 / 0.2 is 10.5, so 10 burn ticks; 1.4 / 0.25 is 5.6, so 5. The small addend keeps a
        // quotient that should be whole from being rounded down. The extra hit in the count is the
        // flame's own.
        const int burnTicks = static_cast<int>(std::floor(c.lasts / c.tick + 1e-6));
        ASSERT_EQ(hits.at.size(), static_cast<size_t>(1 + burnTicks));
        EXPECT_FLOAT_EQ(hits.damage[0], c.damage) << "the flame's own hit";
        for (int i = 1; i <= burnTicks; ++i) {
            EXPECT_FLOAT_EQ(hits.damage[static_cast<size_t>(i)], c.burn);
            EXPECT_NEAR(hits.at[static_cast<size_t>(i)] - touched, c.tick * i, Frame * 1.01) << "tick " << i;
        }
        // The burn listens for its enemy's death and must drop that handler when it ends, or the
        // pooled object would react to an enemy it has left.
        EXPECT_EQ(e.OnEnemyDie.Count(), 1u) << "only the run's own death handler is left";
    }
}

TEST(FlameGunBurningBullet, AnEnemyThatDiesWhileBurningEndsItsBurnOnce) {
    FlameGame g;
    Skill::FlameGunActiveSkill& flame = g.Evolve();
    g.Controller().StopAction();
    flame.baseDamage = 20.0f;
    flame.baseHitPerSec = 5.0f;
    flame.baseDuration = 3.0f;
    flame.pushBackForce = 0.0f;
    // 20 from the flame, then 10 a tick: the second tick of the burn kills.
    Unit::Enemy& doomed = g.Enemy(g.CircleCentre(flame), 35.0f);
    g.Frames(1);
    flame.CastDamage();
    Bullet::FlameGunBurningBullet* burn = Bullet::FlameGunBurningBullet::BurningOn(doomed);
    ASSERT_NE(burn, nullptr);
    int died = 0;
    doomed.OnEnemyDie.Add([&](Unit::Enemy&) { died++; });
    // The hit leaves 15 hit points and the ticks at 0.2 s and 0.4 s take the rest, so half a
    // second covers the death but not the burn's normal end at 2.1 s.
    g.GameSeconds(0.5f);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(burn->IsInPool());
    EXPECT_EQ(burn->GetTransform().Parent(), nullptr) << "it left the dead enemy";
    const Pooling::ObjectPooler::Pool* pool = Pooling::ObjectPooler::Instance->FindPool(flame.bulletPrefabs);
    ASSERT_NE(pool, nullptr);
    // One idle object and no active one shows that death returned the fire a single time; a second
    // return would list it twice.
    EXPECT_EQ(pool->deactiveList.Size(), 1u);
    EXPECT_TRUE(pool->activeList.empty());

    // The same fire object, lit on another enemy, is not put out when the first fire would have ended.
    Unit::Enemy& next = g.Enemy(g.CircleCentre(flame));
    g.Frames(1);
    flame.CastDamage();
    EXPECT_EQ(Bullet::FlameGunBurningBullet::BurningOn(next), burn);
    // Some 2.4 s have now passed since the first lighting but only 1.9 s since the second, so a
    // timer left over from the first fire would have put this one out.
    g.GameSeconds(1.9f);  // past the first fire's 2.1 s
    EXPECT_FALSE(burn->IsInPool());
    EXPECT_EQ(burn->e, &next);
}

TEST(FlameGunBurningBullet, AnEnemyInsideTheEvolvedFlameIsLitAgainAtEveryTickAndBurnsOnlyAfterTheBurst) {
    FlameGame g([](Game::GameContent& c) {
        Data::ActiveSkillConfig& evolved = Config(c, EEvoleSkill::Flame_Gun_Evole);
        evolved.PushBackForce = 0.0f;
        evolved.BaseCooldown = 10.0f;
    });
    Skill::FlameGunActiveSkill& flame = g.Evolve();
    // Bullets shorten the flame's tick but not the burn's, so each flame tick lights the fire anew
    // before its first burn tick is due. Without bullets the two periods would be equal and burn
    // ticks could fall within the burst.
    ASSERT_GT(flame.baseBulletNumb, 0) << "the flame ticks faster than the burn";
    const float hit = flame.baseDamage;
    const float burnDamage = flame.damageMul * hit;
    Unit::Enemy& e = g.Enemy(g.CircleCentre(flame));
    Hits hits;
    hits.Watch(e, g.world);
    const double start = g.Now();
    // The extra 0.8 s leaves time for burn ticks after the burst, while the 10 s cooldown keeps a
    // second burst away.
    g.GameSeconds(flame.baseDuration + 0.8f);

    int flameHits = 0, burnHits = 0;
    for (size_t i = 0; i < hits.at.size(); ++i) {
        const bool during = hits.at[i] - start <= flame.baseDuration + Frame;
        // Hits are told apart by their damage alone, which works as long as damageMul is not 1.
        if (std::fabs(hits.damage[i] - hit) < 1e-3f) {
            flameHits++;
            EXPECT_TRUE(during);
        } else {
            EXPECT_FLOAT_EQ(hits.damage[i], burnDamage);
            EXPECT_FALSE(during) << "a burn tick while the flame still touched, at " << hits.at[i] - start;
            burnHits++;
        }
    }
    // One tick fewer is accepted, since the last one may fall right at the end of the burst.
    EXPECT_GE(flameHits, static_cast<int>(flame.baseDuration / flame.DamagePeriod()) - 1);
    EXPECT_GE(burnHits, 3) << "the burn goes on after the burst";
}

TEST(FlameGunEvoleGroundBurn, APatchStaysPutAndBurnsWhatStandsOnItEveryIntervalForItsDuration) {
    FlameGame g;
    g.Controller().StopAction();
    const Engine::Vector3 at{3.0f, 2.0f, 0.0f};
    // The patch will have radius 1, so an enemy 0.6 from its centre is on it and one 1.6 away is
    // off it.
    Unit::Enemy& on = g.Enemy(at + Engine::Vector3{0.6f, 0.0f, 0.0f});
    Unit::Enemy& off = g.Enemy(at + Engine::Vector3{1.6f, 0.0f, 0.0f});
    auto* patch = Support::Helper::Spawn<Bullet::FlameGunEvoleGroundBurn>("bullet_flame_ground_burn", at);
    ASSERT_NE(patch, nullptr);
    g.Frames(1);
    // 10 a burn, area 2 (radius 1), 0.9 s, a burn every 0.25 s.
    patch->InitBullet(10.0f, 5.0f, 3.0f, 8.0f, 2.0f, 0.9f, 0.25f);
    EXPECT_FLOAT_EQ(patch->GetTransform().LocalScale().x, 2.0f);
    // The pointer is kept here because the patch clears its own at the first burn, and the flash
    // must then be found back in the pool.
    Pooling::PoolingObject* flash = patch->fx;
    ASSERT_NE(flash, nullptr) << "the landing flash";
    // The first burn comes at 0.25 s, so 0.3 s is just past it.
    g.GameSeconds(0.3f);
    EXPECT_EQ(patch->fx, nullptr);
    EXPECT_TRUE(flash->IsInPool()) << "put out at the first burn";
    g.GameSeconds(0.7f);
    EXPECT_TRUE(patch->IsInPool());
    // Burns fall at 0.25, 0.5 and 0.75 s; a fourth at 1.0 s would come after the end at 0.9 s.
    // Three burns of 10 make 30.
    EXPECT_FLOAT_EQ(on.MaxHP() - on.CurrentHp(), 30.0f);
    EXPECT_FLOAT_EQ(off.MaxHP() - off.CurrentHp(), 0.0f);
    EXPECT_NEAR(patch->GetTransform().Position().x, at.x, 1e-5f);
    EXPECT_NEAR(patch->GetTransform().Position().y, at.y, 1e-5f);
}
