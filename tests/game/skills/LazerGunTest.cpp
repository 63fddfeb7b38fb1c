/*
 * Checks the laser gun's beams, at level 1 and evolved, for placement, sweep and damage, and the
 * sound limits of the laser and flame guns. LaserGame starts a run on the laser vehicle, and that
 * start fires the first beams, so config has to be changed through the constructor's tweak. Tests
 * then take the skill from Laser or Evolve, find its beams with Beams and step game time. Enemies
 * placed by hand stand still, and their lost health counts the hits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/run/SoundManager.h"
#include "game/skills/FlameGunActiveSkill.h"
#include "game/skills/LazerGunActiveSkill.h"
#include "game/skills/bullets/LazerGunBullet.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/SkillGame.h"

using SkillTest::SkillGame;

using SkillTest::Config;

namespace {

constexpr float Frame = TestSupport::TestGame::FrameStep;

// The zones send nobody and no hit is critical; the laser vehicle's run.
class LaserGame : public SkillGame {
public:
    // Critical hits are switched off before the run starts because the start already fires. The
    // tweak goes through Quietly, so a test can change the config while the spawners stay silent.
    explicit LaserGame(const std::function<void(Game::GameContent&)>& tweak = {})
        : SkillGame(1, TestSupport::Quietly(tweak)) {
        NoCriticalHits();
        StartRun(EVehicleType::Lazer_Gun_Vehicle);
    }

    // Casting to a reference throws on a wrong type instead of giving null. The skill must already
    // be held, since the result of Get is dereferenced unchecked.
    Skill::LazerGunActiveSkill& Laser() {
        return dynamic_cast<Skill::LazerGunActiveSkill&>(
            *Controller().activeSkillDict.Get(EActiveSkill::Lazer_Gun));
    }
    // Four further levels and the passive are taken before the evolved code. The result is read
    // from evoleSkillDict, a separate dictionary from the one Laser reads.
    Skill::LazerGunActiveSkill& Evolve() {
        Take("Lazer_Gun", 4);
        Take("Exp_Increase");
        Take("Lazer_Gun_Evole");
        return dynamic_cast<Skill::LazerGunActiveSkill&>(
            *Controller().evoleSkillDict.Get(EEvoleSkill::Lazer_Gun_Evole));
    }
    // Looks beams up by the given skill's own bullet key, in the pool's live order; the placement
    // test relies on the barrel beam coming first. The pointers still refer to pooled objects
    // after the beams go out.
    std::vector<Bullet::LazerGunBullet*> Beams(const Skill::LazerGunActiveSkill& laser) const {
        std::vector<Bullet::LazerGunBullet*> out;
        for (Pooling::PoolingObject* o : Live(laser.bulletPrefabs))
            if (auto* b = dynamic_cast<Bullet::LazerGunBullet*>(o)) out.push_back(b);
        return out;
    }
    // Stats are written before Init so that the enemy is set up with them. Zero speed keeps it
    // where it was placed, and the large health lets it outlast the hits being counted.
    Unit::Enemy& Enemy(Engine::Vector3 pos) {
        Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy("enemy_walker", pos);
        e->enemyStats->MoveSpeed = 0.0f;
        e->enemyStats->Hp = 100000.0f;
        e->Init();
        return *e;
    }
};

// fmod keeps the sign of its input, so negative angles need a full turn added: -90 becomes 270,
// while 450 becomes 90.
float Normalized(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

float Lost(const Unit::Enemy& e) {
    return e.MaxHP() - e.CurrentHp();
}

}  // namespace

TEST(LazerGunActiveSkill, ThreeBeamsLieOneAlongTheBarrelAndTwoAtRandomWholeAnglesFromTheMuzzle) {
    for (const bool evolved : {false, true}) {
        SCOPED_TRACE(evolved ? "evolved" : "level 1");
        // The evolved weapon has a config record of its own, so both records need the three beams.
        LaserGame g([](Game::GameContent& c) {
            Config(c, EActiveSkill::Lazer_Gun).BaseBulletNumb = 3;
            Config(c, EEvoleSkill::Lazer_Gun_Evole).BaseBulletNumb = 3;
        });
        Skill::LazerGunActiveSkill& laser = evolved ? g.Evolve() : g.Laser();
        const std::vector<Bullet::LazerGunBullet*> beams = g.Beams(laser);
        ASSERT_EQ(beams.size(), 3u);
        // A beam lies along its right axis while the muzzle points along its up axis, hence the
        // quarter turn. The two checks on Right confirm the same thing through the gun's
        // transform.
        const float barrel = laser.firePos->Rotation() + 90.0f;
        const Engine::Vector2 along = laser.gunTransform->Up();
        EXPECT_NEAR(Engine::Mathf::DeltaAngle(barrel, beams[0]->GetTransform().Rotation()), 0.0f, 1e-3f);
        EXPECT_NEAR(beams[0]->GetTransform().Right().x, along.x, 1e-4f);
        EXPECT_NEAR(beams[0]->GetTransform().Right().y, along.y, 1e-4f);
        for (size_t i = 1; i < beams.size(); ++i) {
            const float a = Normalized(beams[i]->GetTransform().Rotation());
            // The random beams are turned to whole degrees from 0 to 359; comparing with the
            // rounded value allows for float error in the stored rotation.
            EXPECT_NEAR(a, std::round(a), 1e-3f) << "beam " << i << " at " << a;
            EXPECT_LE(std::round(a), 359.0f);
        }
        const Engine::Vector3 muzzle = laser.firePos->Position();
        for (const Bullet::LazerGunBullet* b : beams) {
            // Being children of the skill's transform is what lets a sweep turn the beams
            // together.
            EXPECT_EQ(b->GetTransform().Parent(), &laser.GetTransform());
            // A beam starts offSet away from the muzzle along its own direction, so the three
            // starting points lie on a circle round the muzzle.
            const Engine::Vector3 start = muzzle + Engine::Vector3(b->GetTransform().Right() * laser.offSet);
            EXPECT_NEAR(Engine::Vector3::Distance(b->GetTransform().Position(), start), 0.0f, 1e-4f);
            EXPECT_FLOAT_EQ(b->MaxDistance(), laser.EffectiveRange());
            EXPECT_FLOAT_EQ(b->AreaScale(), laser.baseAreaScale);
        }
    }
}

TEST(LazerGunActiveSkill, EvolvedBeamsSweepAboutTheMuzzleAtTheirSpeedForTheDurationThenStop) {
    struct Case {
        bool evolved;
        float speed;  // degrees a second of the sweep
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, 90.0f}, Case{true, 150.0f}}) {
        SCOPED_TRACE(testing::Message() << (c.evolved ? "evolved" : "level 1") << " " << c.speed);
        LaserGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& evolved = Config(content, EEvoleSkill::Lazer_Gun_Evole);
            evolved.BaseBulletNumb = 3;
            evolved.BaseBulletSpeed = c.speed;
            evolved.BaseDuration = 1.5f;
            // Ten seconds is longer than the three watched, so no second activation adds beams or
            // restarts the sweep.
            evolved.BaseCooldown = 10.0f;
            Config(content, EActiveSkill::Lazer_Gun).BaseCooldown = 10.0f;
        });
        Skill::LazerGunActiveSkill& laser = c.evolved ? g.Evolve() : g.Laser();
        EXPECT_EQ(laser.rotate, c.evolved);
        const std::vector<Bullet::LazerGunBullet*> beams = g.Beams(laser);
        ASSERT_FALSE(beams.empty());
        std::vector<float> before;
        for (const auto* b : beams) before.push_back(b->GetTransform().Rotation());
        const float turnedBefore = laser.GetTransform().Rotation();

        g.GameSeconds(1.0f);
        for (size_t i = 0; i < beams.size(); ++i) {
            // The angles are subtracted without wrapping, so Rotation must run on past a half or
            // full turn: at 150 degrees a second the whole sweep covers 225.
            const float turned = beams[i]->GetTransform().Rotation() - before[i];
            EXPECT_NEAR(turned, c.speed * 1.0f, c.speed * Frame * 1.5f + 1e-3f) << "beam " << i;
            // Still on the muzzle.
            const Engine::Vector3 start =
                laser.firePos->Position() + Engine::Vector3(beams[i]->GetTransform().Right() * laser.offSet);
            EXPECT_NEAR(Engine::Vector3::Distance(beams[i]->GetTransform().Position(), start), 0.0f, 1e-3f);
        }
        g.GameSeconds(1.0f);  // past the sweep's 1.5 s
        EXPECT_FALSE(laser.rotate);
        // Measured on the skill's own transform because the beams' duration is over by now. At 90
        // degrees a second for 1.5 s it has turned 135; at level 1 it has not turned at all.
        const float swept = laser.GetTransform().Rotation() - turnedBefore;
        EXPECT_NEAR(swept, c.speed * 1.5f, c.speed * Frame * 1.5f + 1e-3f);
        g.GameSeconds(1.0f);
        EXPECT_FLOAT_EQ(laser.GetTransform().Rotation() - turnedBefore, swept) << "the sweep has stopped";
    }
}

TEST(LazerGunBullet, ABeamHurtsEverythingAlongItsLengthEveryIntervalAndWhatEntersIt) {
    struct Case {
        int areaLevels;  // of 20 each: the beam's length and width grow with it
        float length, width;
    };
    // One area level of 20% scales both sizes: 7 * 1.2 = 8.4 long and 0.6 * 1.2 = 0.72 wide.
    for (const Case c : {Case{0, 7.0f, 0.6f}, Case{1, 8.4f, 0.72f}}) {
        SCOPED_TRACE(c.areaLevels);
        LaserGame g([](Game::GameContent& content) {
            Data::ActiveSkillConfig& laser = Config(content, EActiveSkill::Lazer_Gun);
            // Without push-back the enemies stay where they were put, in or out of the beam.
            laser.PushBackForce = 0.0f;
            // The duration lies between the fifth tick and a sixth at 1.5 s, so frame rounding
            // cannot change the number of ticks.
            laser.BaseDuration = 1.4f;  // ticks at 0.25, 0.5, ..., 1.25
            laser.BaseHitPerSec = 4.0f;
            laser.BaseCooldown = 10.0f;
            content.skills.dataSkill.PassiveSkillData.Find(EPassiveSkill::Effect_Area_Increase)
                ->ValuePerLevel = 20.0f;
        });
        Skill::LazerGunActiveSkill& laser = g.Laser();
        g.Take("Effect_Area_Increase", c.areaLevels);
        // Stops the gun from firing by itself; from here the only beam is the one the test shoots.
        g.Controller().StopAction();
        g.GameSeconds(1.6f);  // the beam of the run's start is out
        ASSERT_TRUE(g.Beams(laser).empty());

        // Straight up from the muzzle (the screen is taller than wide, and enemies far off it are brought
        // back): the beam starts offSet away and reaches `length` from there. `along` is the distance from
        // the beam's start, `across` the distance from its middle line.
        const Engine::Vector3 muzzle = laser.firePos->Position();
        // Turns beam coordinates into world ones for a beam pointing straight up. A positive
        // `across` lies to its left, hence the minus sign on x.
        auto at = [&](float along, float across) {
            return muzzle + Engine::Vector3{-across, laser.offSet + along, 0.0f};
        };
        // The fourth enemy's centre is 0.2 outside the beam's edge, so it is hit because its body
        // reaches in.
        std::vector<Unit::Enemy*> on{&g.Enemy(at(1.0f, 0.0f)), &g.Enemy(at(4.0f, 0.0f)),
                                     &g.Enemy(at(c.length - 0.5f, 0.0f)),
                                     &g.Enemy(at(3.0f, c.width * 0.5f + 0.2f))};
        // One stands past the far end, one well to the side and one behind the muzzle.
        std::vector<Unit::Enemy*> off{&g.Enemy(at(c.length + 1.0f, 0.0f)), &g.Enemy(at(2.0f, 2.0f)),
                                      &g.Enemy(at(-2.5f, 0.0f))};
        g.Frames(1);
        // Shoots a single beam at a fixed 90 degrees, straight up, in place of the barrel and
        // random angles of a normal activation.
        laser.ShotLazer(90.0f);
        const std::vector<Bullet::LazerGunBullet*> beams = g.Beams(laser);
        ASSERT_EQ(beams.size(), 1u);
        Bullet::LazerGunBullet& beam = *beams[0];
        EXPECT_FLOAT_EQ(beam.MaxDistance(), c.length);
        EXPECT_FLOAT_EQ(beam.AreaScale(), c.width);
        EXPECT_FLOAT_EQ(beam.checkCollider->Size().x, c.length);
        EXPECT_FLOAT_EQ(beam.checkCollider->Size().y, c.width);
        // The icon is stretched from its unscaled size, so its scale is the wanted size divided by
        // iconSize, while the collider holds the size itself.
        EXPECT_FLOAT_EQ(beam.lazerIcon->GetTransform().LocalScale().x, c.length / beam.iconSize.x);
        EXPECT_FLOAT_EQ(beam.lazerIcon->GetTransform().LocalScale().y, c.width / beam.iconSize.y);

        g.GameSeconds(1.5f);
        EXPECT_TRUE(beam.IsInPool()) << "out after its duration";
        const float hit = laser.baseDamage;
        // The contact as it lit up, then five ticks.
        for (const Unit::Enemy* e : on)
            EXPECT_FLOAT_EQ(Lost(*e), 6.0f * hit) << e->GetTransform().Position().y;
        for (const Unit::Enemy* e : off) EXPECT_FLOAT_EQ(Lost(*e), 0.0f) << e->GetTransform().Position().y;
    }
}

TEST(FlameAndLaserSounds, EachPuffAndEachBeamSoundsThroughTheSoundManagerUnderItsCap) {
    struct Case {
        EVehicleType vehicle;
        std::string clip;
        int cap;
        int expected;  // copies counted after one activation of three beams, or after 0.5 s of flame
    };
    // The count can reach one above the cap: three beams under a cap of 1 leave 2 copies, and five
    // puffs under a cap of 2 leave 3. A cap of 20 is never reached, so all 3 or 5 sound.
    for (const Case& c : {Case{EVehicleType::Lazer_Gun_Vehicle, "sfx_shot_laser", 20, 3},
                          Case{EVehicleType::Lazer_Gun_Vehicle, "sfx_shot_laser", 1, 2},
                          Case{EVehicleType::Flame_Gun_Vehicle, "sfx_shot_flame", 20, 5},
                          Case{EVehicleType::Flame_Gun_Vehicle, "sfx_shot_flame", 2, 3}}) {
        SCOPED_TRACE(testing::Message() << c.clip << " cap " << c.cap);
        SkillGame g(1, [](Game::GameContent& content) {
            TestSupport::QuietSpawners(content);
            Config(content, EActiveSkill::Lazer_Gun).BaseBulletNumb = 3;
        });
        Engine::Audio& audio = g.world.AddService(Engine::Audio::CreateNull());
        // Longer than the watch, so that no copy ends meanwhile.
        audio.LoadClip(c.clip, std::vector<int16_t>(44100, 1000));
        // The clip and the cap must be in place before StartRun, as the laser sounds during that
        // call.
        Manager::SoundManager::Instance->maxSfxPerSound = c.cap;
        g.StartRun(c.vehicle);
        // Flame: puffs every 0.1 s (4 hits + 1 projectile a second, halved).
        if (c.vehicle == EVehicleType::Flame_Gun_Vehicle) g.GameSeconds(0.5f + Frame * 0.5f);
        EXPECT_EQ(Manager::SoundManager::Instance->PlayingCount(c.clip), c.expected);
    }
}
