// The support drones and their evolution in a real headless world: the zones send nobody and the vehicle's
// own gun is silenced, so every bomb and every hit counted is the drone's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "game/enemies/Enemy.h"
#include "game/run/SoundManager.h"
#include "game/skills/SupportDroneActiveSkill.h"
#include "game/skills/bullets/DroneBullet.h"
#include "game/support/Helper.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/SkillGame.h"

using SkillTest::Config;

namespace {

// Length of one game step. It sets the tolerance for drop times and turns a count of frames into a
// bomb's flight time.
constexpr float Frame = TestSupport::TestGame::FrameStep;

// Here a drone is found before it is taken: a test gets the component with Drone, sets its fields,
// calls Take and goes on reading the same object.
class DroneGame : public SkillTest::SkillGame {
public:
    // The seed is fixed at 1; a test that wants other random numbers reseeds the world once the
    // game exists.
    explicit DroneGame(const std::function<void(Game::GameContent&)>& tweak = {})
        : SkillGame(1, TestSupport::Quietly(tweak)) {
        NoCriticalHits();
        StartRun();
        Controller().StopAction();
    }

    // The drone component of a code, before it is taken (so that its fields can be set) or after.
    Skill::SupportDroneActiveSkill& Drone(const std::string& code) {
        Skill::ActiveSkill* skill = nullptr;
        // The lookup goes through the prefab tables, not the held skills, so it works before Take.
        // The code must name a skill in one of the two tables, since the result is dereferenced
        // below.
        if (const auto a = Utils::ParseEnum<EActiveSkill>(code)) skill = Controller().activeSkillPrefabs.at(*a);
        if (const auto e = Utils::ParseEnum<EEvoleSkill>(code)) skill = Controller().evoleSkillPrefabs.at(*e);
        return dynamic_cast<Skill::SupportDroneActiveSkill&>(*skill);
    }
    Unit::Enemy& Enemy(Engine::Vector3 pos) {
        Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy("enemy_walker", pos);
        // Stats come before Init so that the enemy starts from them: standing still, and with
        // enough health to outlive the bombs.
        e->enemyStats->MoveSpeed = 0.0f;
        e->enemyStats->Hp = 100000.0f;
        e->Init();
        return *e;
    }
    // Takes the live bodies of the drone's own bullet key and keeps those that are bombs. The
    // pointers still belong to the pool, and a bomb drops out of the list once it is returned.
    std::vector<Bullet::DroneBullet*> Bombs(const Skill::SupportDroneActiveSkill& drone) const {
        std::vector<Bullet::DroneBullet*> out;
        for (Pooling::PoolingObject* o : Live(drone.bulletPrefabs))
            if (auto* b = dynamic_cast<Bullet::DroneBullet*>(o)) out.push_back(b);
        return out;
    }
};

// The angle is not folded into 0 to 360, so callers compare through DeltaAngle or a cosine, or
// keep to angles that do not wrap.
float AngleAbout(Engine::Vector3 centre, Engine::Vector3 p) {
    return Engine::Vector2{p.x - centre.x, p.y - centre.y}.Angle();
}

float Lost(const Unit::Enemy& e) {
    return e.MaxHP() - e.CurrentHp();
}

// Picks the matching Config overload, so one table of cases can mix basic and evolved drones.
Data::ActiveSkillConfig& DroneConfig(Game::GameContent& c, const std::string& code) {
    if (const auto a = Utils::ParseEnum<EActiveSkill>(code)) return Config(c, *a);
    return Config(c, *Utils::ParseEnum<EEvoleSkill>(code));
}

}  // namespace

TEST(SupportDrone, TargetsAndThePictureCircleTheVehicleInTheDronesSenseAndTheSpeedPassiveSpeedsTheTargets) {
    struct Case {
        std::string code;
        int speedPassive;
        float turnSeconds;  // for a full circle of the target
        int sense;          // +1 counter-clockwise
    };
    // At 60 degrees a second a circle takes 6 s; +50% bullet speed makes it 90 degrees a second
    // and 4 s.
    for (const Case& c : {Case{"Drone_Type_A_Support", 0, 6.0f, 1}, Case{"Drone_Type_B_Support", 0, 6.0f, -1},
                          Case{"Drone_Type_A_Support", 50, 4.0f, 1}, Case{"Drone_Support_Evole", 0, 6.0f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.code << " speed +" << c.speedPassive << "%");
        DroneGame g([&](Game::GameContent& content) { DroneConfig(content, c.code).BaseCooldown = 100.0f; });
        g.Player().Stats().Bullet_Speed_Increase.Value(c.speedPassive);
        Skill::SupportDroneActiveSkill& drone = g.Drone(c.code);
        // The speed is set before Take so that the turn times in the table hold whatever the
        // content says.
        drone.targetRotateSpeed = 60.0f;
        g.Take(c.code);
        ASSERT_TRUE(drone.Initilized);
        EXPECT_EQ(drone.rotateDir, c.sense);
        g.Frames(1);
        // The vehicle stands still in this test, so one centre serves for all the angles that
        // follow.
        const Engine::Vector3 centre = drone.GetTransform().Position();
        const float target0 = AngleAbout(centre, drone.target->Position());
        const float icon0 = AngleAbout(centre, drone.Icon->Position());
        // Drone B's picture starts on the other side of the vehicle.
        EXPECT_NEAR(std::cos(icon0 * Engine::Mathf::Deg2Rad), static_cast<float>(c.sense), 0.1f);
        EXPECT_NEAR(Engine::Vector3::Distance(drone.Icon->Position(), centre), drone.baseIconDistance, 1e-3f);
        // The targets' circle grows with the area, while the picture's distance checked above does
        // not.
        EXPECT_NEAR(Engine::Vector3::Distance(drone.target->Position(), centre),
                    drone.TargetDistance * drone.baseAreaScale, 1e-3f);

        // A quarter of the circle in a quarter of its time, in the drone's sense.
        g.GameSeconds(c.turnSeconds / 4.0f);
        const float turned = Engine::Mathf::DeltaAngle(target0, AngleAbout(centre, drone.target->Position()));
        EXPECT_NEAR(turned, 90.0f * static_cast<float>(c.sense), 2.0f);
        const float iconTurned = Engine::Mathf::DeltaAngle(icon0, AngleAbout(centre, drone.Icon->Position()));
        // No passive enters the expected value: bullet speed hurries the targets but not the
        // picture. DeltaAngle folds at half a turn, so the picture must turn less than 180 degrees
        // in this time.
        EXPECT_NEAR(iconTurned, drone.iconRotateSpeed * c.turnSeconds / 4.0f * static_cast<float>(c.sense), 2.0f);
        EXPECT_FLOAT_EQ(drone.Icon->Rotation(), 0.0f) << "the picture does not turn with its pivot";
        // The evolved drone's second target starts opposite the first and circles the other way: the two
        // mirror each other across the vehicle's up axis.
        auto mirrored = [&] {
            ASSERT_NE(drone.target2, nullptr);
            const float first = AngleAbout(centre, drone.target->Position());
            const float second = AngleAbout(centre, drone.target2->Position());
            // Mirroring across the up axis takes an angle a to 180 - a: 0 goes with 180 and 60
            // with 120.
            EXPECT_NEAR(Engine::Mathf::DeltaAngle(180.0f - first, second), 0.0f, 2.0f);
            EXPECT_NEAR(Engine::Vector3::Distance(drone.target2->Position(), centre),
                        drone.TargetDistance * drone.baseAreaScale, 1e-3f);
        };
        // After a quarter turn both targets are at the top, 90 and 180 - 90, so this check alone
        // could not tell them apart.
        if (drone.IsEvoleSkill) mirrored();
        // The whole circle, back where it started.
        g.GameSeconds(c.turnSeconds * 5.0f / 8.0f);
        // Seven eighths of the turn are done (1/4 + 5/8): the first target is near 315 degrees and
        // the second near 225, two clearly separate places.
        if (drone.IsEvoleSkill) mirrored();
        g.GameSeconds(c.turnSeconds / 8.0f);
        EXPECT_NEAR(Engine::Mathf::DeltaAngle(target0, AngleAbout(centre, drone.target->Position())), 0.0f, 2.0f);
        if (drone.IsEvoleSkill) {
            // The second target is back where it began, opposite the first one's start.
            EXPECT_NEAR(Engine::Mathf::DeltaAngle(180.0f, AngleAbout(centre, drone.target2->Position())), 0.0f, 2.0f);
        }
    }
}

TEST(SupportDrone, ItBombsAtItsRateForItsDurationAroundEachTargetAndTheMarksShowMeanwhile) {
    // area scales both the targets' circle and the scatter of the bombs round each target;
    // bombsPerDrop is one for each target the drone has.
    struct Case {
        std::string code;
        float area;
        int bombsPerDrop;
    };
    // 3 hits a second and 1 projectile: a drop every 0.25 s, four of them in 1.1 s.
    for (const Case& c : {Case{"Drone_Type_A_Support", 1.0f, 1}, Case{"Drone_Type_B_Support", 1.5f, 1},
                          Case{"Drone_Support_Evole", 1.5f, 2}}) {
        SCOPED_TRACE(testing::Message() << c.code << " area " << c.area);
        DroneGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& cfg = DroneConfig(content, c.code);
            cfg.BaseHitPerSec = 3.0f;
            cfg.BaseBulletNumb = 1;
            cfg.BaseDuration = 1.1f;
            cfg.BaseCooldown = 100.0f;
            cfg.BaseAreaScale = c.area;
            cfg.BaseBulletSpeed = 4.0f;
        });
        Skill::SupportDroneActiveSkill& drone = g.Drone(c.code);
        // Both distances are round numbers set before Take, so the expected reach is simply the
        // area times 2 and times 1.
        drone.TargetDistance = 2.0f;
        drone.targetRadius = 1.0f;
        g.Take(c.code);
        EXPECT_TRUE(drone.target->GetGameObject().ActiveSelf()) << "the mark shows while it bombs";

        const Engine::Vector3 centre = drone.GetTransform().Position();
        // Area 1.5: the target circles at 3 and the bombs land within 1.5 of it.
        EXPECT_NEAR(Engine::Vector3::Distance(drone.target->Position(), centre), 2.0f * c.area, 1e-3f);
        std::vector<double> drops;
        std::vector<Bullet::DroneBullet*> seen;
        const double start = g.Now();
        // Watching for 1.5 s goes beyond the bombing time of 1.1 s, so a fifth drop, due at 1.25
        // s, would be caught.
        while (g.Now() < start + 1.5) {
            g.Frames(1);
            std::vector<Bullet::DroneBullet*> fresh;
            for (Bullet::DroneBullet* b : g.Bombs(drone))
                if (std::find(seen.begin(), seen.end(), b) == seen.end()) fresh.push_back(b);
            // Bombs of earlier drops may still be in flight; being in seen, they are not taken for
            // new ones.
            seen = g.Bombs(drone);
            if (fresh.empty()) continue;
            EXPECT_EQ(fresh.size(), static_cast<size_t>(c.bombsPerDrop));
            drops.push_back(g.Now() - start);
            for (Bullet::DroneBullet* b : fresh) {
                // Round one target or the other (the target moved one frame since).
                const float near1 = Engine::Vector3::Distance(b->tarPos, drone.target->Position());
                const float near2 = drone.target2 ? Engine::Vector3::Distance(b->tarPos, drone.target2->Position())
                                                  : near1;
                // The scatter radius is 1 times the area, with 0.1 on top for the target's
                // movement within the frame.
                EXPECT_LE(std::min(near1, near2), 1.0f * c.area + 0.1f);
                // A bomb is first seen at the end of the frame that dropped it and may already
                // have flown a little, hence the 0.2.
                EXPECT_NEAR(Engine::Vector3::Distance(b->GetTransform().Position(), drone.Icon->Position()), 0.0f,
                            0.2f)
                    << "dropped from the drone";
            }
            // With two targets, being near either one is not enough: the first bomb must belong to
            // target and the second to target2, so this depends on the bombs being listed in the
            // order they were dropped.
            if (c.bombsPerDrop == 2) {
                const float a = Engine::Vector3::Distance(fresh[0]->tarPos, drone.target->Position());
                const float b = Engine::Vector3::Distance(fresh[1]->tarPos, drone.target2->Position());
                EXPECT_LE(a, c.area + 0.1f);
                EXPECT_LE(b, c.area + 0.1f);
            }
        }
        ASSERT_EQ(drops.size(), 4u);
        for (size_t i = 0; i < drops.size(); ++i)
            EXPECT_NEAR(drops[i], 0.25 * static_cast<double>(i + 1), Frame * 1.5) << "drop " << i;
        EXPECT_FALSE(drone.target->GetGameObject().ActiveSelf()) << "hidden once the bombing ends";
    }
}

TEST(DroneBullet, ABombSwervesToOneSideMarksItsSpotAndBlowsUpThereHittingOnlyWhatIsInItsBlast) {
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        DroneGame g;
        // Seeding after the game is built leaves the setup the same and varies what is drawn from
        // here on, such as the side and bend of the swerve.
        g.world.GetRandom().Seed(seed);
        const Engine::Vector3 from = g.Player().GetTransform().Position() + Engine::Vector3{-2.0f, -3.0f, 0.0f};
        // An offset of 4 and 3 makes the drop exactly 5 long, the length used in the checks below.
        const Engine::Vector3 to = from + Engine::Vector3{4.0f, 3.0f, 0.0f};
        const float area = 2.0f;
        // An area of 2 gives a blast radius of 1: this enemy is 0.6 from the spot and the next one
        // 2.0.
        Unit::Enemy& inside = g.Enemy(to + Engine::Vector3{0.6f, 0.0f, 0.0f});
        Unit::Enemy& outside = g.Enemy(to + Engine::Vector3{0.0f, -2.0f, 0.0f});
        // Under the straight line: the bomb flies over it untouched.
        Unit::Enemy& under = g.Enemy(from + (to - from) * 0.5f);
        g.Frames(1);

        auto* bomb = Support::Helper::Spawn<Bullet::DroneBullet>("bullet_drone_bomb", from);
        ASSERT_NE(bomb, nullptr);
        // The target must be set before InitBullet, which puts the warning mark on it.
        bomb->tarPos = to;
        bomb->InitBullet(30.0f, 0.0f, 5.0f, 10.0f, area, 0.0f, 0.0f);
        ASSERT_NE(bomb->warningIcon, nullptr);
        // The mark is kept in a variable of its own so that it can still be checked after the bomb
        // has gone.
        Pooling::PoolingObject* mark = bomb->warningIcon;
        EXPECT_NEAR(Engine::Vector3::Distance(mark->GetTransform().Position(), to), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(mark->GetTransform().LocalScale().x, area * bomb->warningScale);

        // The drop is 5 long: out by 0.27 to 0.5 of it on one side, facing the way it goes.
        const Engine::Vector2 along = Engine::Vector2{to.x - from.x, to.y - from.y}.Normalized();
        float widest = 0.0f;
        int frames = 0;
        Engine::Vector3 last = from;
        // The limit of 600 frames turns a bomb that never lands into a failed check instead of an
        // endless loop.
        while (!bomb->IsInPool() && frames++ < 600) {
            g.Frames(1);
            // A bomb that went back to the pool in this frame no longer has a flight position
            // worth measuring.
            if (bomb->IsInPool()) break;
            const Engine::Vector3 p = bomb->GetTransform().Position();
            const Engine::Vector2 off{p.x - from.x, p.y - from.y};
            // The cross product with the unit direction gives the distance from the straight line,
            // with its sign telling the side.
            const float side = along.x * off.y - along.y * off.x;
            if (std::fabs(side) > std::fabs(widest)) widest = side;
            const Engine::Vector2 step{p.x - last.x, p.y - last.y};
            // A step of almost no length has no usable direction, and dividing by it would spoil
            // the check.
            if (step.Magnitude() > 1e-3f) {
                const Engine::Vector2 up = bomb->GetTransform().Up();
                // This is the cosine between the bomb's up direction and its movement; above 0.9
                // means within about 26 degrees.
                EXPECT_GT((up.x * step.x + up.y * step.y) / step.Magnitude(), 0.9f);
            }
            last = p;
        }
        EXPECT_TRUE(bomb->IsInPool());
        // The bounds of 1.0 and 2.75 leave some room round the real range of about 1.35 to 2.5 on
        // a drop of 5.
        EXPECT_GT(std::fabs(widest), 0.2f * 5.0f);
        EXPECT_LT(std::fabs(widest), 0.55f * 5.0f);
        EXPECT_TRUE(mark->IsInPool()) << "the mark goes with the bomb";
        // The curve is longer than the drop and shorter than half a circle over it.
        const float seconds = static_cast<float>(frames) * Frame;
        EXPECT_GT(seconds, 5.0f / 5.0f);
        // The bounds are 1.0 and 1.5 s at speed 5; a half circle over the drop would be about 7.85
        // long and take 1.57 s.
        EXPECT_LT(seconds, 5.0f * 1.5f / 5.0f);
        EXPECT_FLOAT_EQ(Lost(inside), 30.0f);
        EXPECT_FLOAT_EQ(Lost(outside), 0.0f);
        EXPECT_FLOAT_EQ(Lost(under), 0.0f);
    }
}

// The swerve point lies on the circle that has the drop as its diameter, seen from the start at
// bend degrees off the straight line. Its distance from that line is length * sin(bend) *
// cos(bend): half the length at 45 degrees and about 0.27 of it at 74.
TEST(DroneBullet, TheSwervePointLiesOnTheCircleOverTheDropAtItsBendToItsSide) {
    struct Case {
        int side;
        int bend;
    };
    const Engine::Vector3 from{1.0f, 2.0f, 0.0f};
    const Engine::Vector3 to{1.0f, 6.0f, 0.0f};  // straight up, 4 long
    // Traced for side 1 and bend 45: the point is (-1, 4), which is 2 from the middle (1, 4) and
    // at 135 degrees from the start. Side -1 gives (3, 4), at 45 degrees.
    for (const Case c : {Case{1, 45}, Case{-1, 45}, Case{1, 74}, Case{-1, 60}}) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.bend);
        const Engine::Vector3 mid = Bullet::DroneBullet::SwervePoint(from, to, c.side, c.bend);
        EXPECT_NEAR(Engine::Vector3::Distance(mid, (from + to) * 0.5f), 2.0f, 1e-4f);
        // The drop points to 90 degrees, so a positive side adds the bend and a negative one takes
        // it off. The results run from 30 to 164 and never wrap, so they can be compared directly.
        EXPECT_NEAR(AngleAbout(from, mid), 90.0f + static_cast<float>(c.bend * c.side), 1e-3f);
    }
}

TEST(SupportDrone, EachDropSoundsThroughTheSoundManagerUnderItsCap) {
    struct Case {
        int cap;
        int expected;  // copies after four drops, one more than the cap at most
    };
    // A cap of 20 lets the four drops sound together. With a cap of 1 the second copy still
    // starts, and the third and fourth do not.
    for (const Case c : {Case{20, 4}, Case{1, 2}}) {
        SCOPED_TRACE(c.cap);
        DroneGame g([](Game::GameContent& content) {
            Data::ActiveSkillConfig& cfg = Config(content, EActiveSkill::Drone_Type_A_Support);
            // As in the bombing test, this gives drops at 0.25, 0.5, 0.75 and 1.0 s.
            cfg.BaseHitPerSec = 3.0f;
            cfg.BaseBulletNumb = 1;
            cfg.BaseDuration = 1.1f;
            cfg.BaseCooldown = 100.0f;
        });
        // The null audio service lets the copies be counted without a sound device.
        Engine::Audio& audio = g.world.AddService(Engine::Audio::CreateNull());
        const std::string clip = g.Drone("Drone_Type_A_Support").Sfx;
        ASSERT_FALSE(clip.empty());
        // The clip must outlast the test, or finished copies would lower the count. 88200 samples
        // at 44.1 kHz last a second or more in stereo or mono, and the first copy is about 0.85 s
        // old when counted.
        audio.LoadClip(clip, std::vector<int16_t>(44100 * 2, 1000));
        // The cap is changed before the drone is taken, so it holds from the first drop on.
        Manager::SoundManager::Instance->maxSfxPerSound = c.cap;
        g.Take("Drone_Type_A_Support");
        // Ends after the fourth drop at 1.0 s and before a fifth could come at 1.25 s.
        g.GameSeconds(1.1f);
        EXPECT_EQ(Manager::SoundManager::Instance->PlayingCount(clip), c.expected);
    }
}
