// The devices around the vehicle (saw blades, shock waves, the shock zone, gravity towers and the shield)
// in a real headless world: the zones send nobody and the vehicle's own gun is silenced, so every hit
// counted comes from the device under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/enemies/Enemy.h"
#include "game/skills/EVAShieldActiveSkill.h"
#include "game/skills/ShockZoneSupportSkill.h"
#include "game/skills/bullets/GravityTower.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/skills/bullets/ShockZoneBullet.h"
#include "game/support/Helper.h"
#include "game/zones/EnemySpawner.h"
#include "tests/support/SkillGame.h"

using SkillTest::Config;

namespace {

// Length of one game step. Losses and spawns are read between whole steps, so an event can show up
// to a step late; the time checks below allow Frame * 1.01, where the extra hundredth takes up
// rounding.
constexpr float Frame = TestSupport::TestGame::FrameStep;

// Use it in this order: edit the skill configs through the tweak, set the player's passives, then
// call Hold, which starts the device at once. Time measured after Hold therefore counts from the
// device's first action.
class DeviceGame : public SkillTest::SkillGame {
public:
    // The tweak goes to the base constructor, so the configs are already changed when StartRun
    // runs. Critical hits are ruled out because the tests compare a loss with BaseDamage exactly.
    explicit DeviceGame(const std::function<void(Game::GameContent&)>& tweak = {}, uint64_t seed = 1)
        : SkillGame(seed, TestSupport::Quietly(tweak)) {
        NoCriticalHits();
        StartRun();
        Controller().StopAction();
    }

    // The component of a held code, taken now.
    Skill::ActiveSkill& Hold(const std::string& code) {
        // The skill has to be taken before the lookup, since the component is read from the
        // controller's dictionaries of held skills.
        Take(code);
        // The same string may name a basic or an evolved skill, so the basic enum is tried first
        // and the evolved one is the fallback. The code must belong to one of the two, because the
        // fallback result is dereferenced unchecked.
        if (const auto a = Utils::ParseEnum<EActiveSkill>(code)) return *Controller().activeSkillDict.Get(*a);
        return *Controller().evoleSkillDict.Get(*Utils::ParseEnum<EEvoleSkill>(code));
    }
    // A standing enemy.
    Unit::Enemy& Enemy(Engine::Vector3 pos, float hp = 100000.0f) {
        Unit::Enemy* e = Manager::EnemySpawner::Instance->SpawnEmptyEnemy("enemy_walker", pos);
        // The stats are written before Init so that the enemy starts from them. With speed 0 it
        // keeps its distance unless a device moves it, and the large default health lets it
        // outlive the hits being counted.
        e->enemyStats->MoveSpeed = 0.0f;
        e->enemyStats->Hp = hp;
        e->Init();
        return *e;
    }
    Engine::Vector3 Vehicle() { return Player().GetTransform().Position(); }
};

// Total loss since the enemy was set up, so an untouched enemy gives exactly 0.
float Lost(const Unit::Enemy& e) {
    return e.MaxHP() - e.CurrentHp();
}

// The game times (from now) and sizes of the enemy's losses, watched frame by frame for `seconds`.
std::vector<std::pair<double, float>> Hits(DeviceGame& g, const Unit::Enemy& e, float seconds) {
    std::vector<std::pair<double, float>> hits;
    const double start = g.Now();
    // Starting from the present loss keeps damage taken before the call out of the result.
    float last = Lost(e);
    while (g.Now() < start + seconds) {
        g.Frames(1);
        // The loss is compared once a frame, so two hits within one frame become a single entry
        // with their sum. The recorded time is that of the frame's end.
        if (Lost(e) > last) hits.emplace_back(g.Now() - start, Lost(e) - last);
        last = Lost(e);
    }
    return hits;
}

// The game times (from now) at which bodies of `key` left the pool, watched frame by frame for `seconds`.
std::vector<double> SpawnTimes(DeviceGame& g, const std::string& key, float seconds) {
    const double start = g.Now();
    std::vector<Pooling::PoolingObject*> seen = g.Live(key);
    // Bodies already out at the call are entered at time 0.0. That is how the ring or wave opened
    // by Hold itself gets counted.
    std::vector<double> times(seen.size(), 0.0);
    while (g.Now() < start + seconds) {
        g.Frames(1);
        const std::vector<Pooling::PoolingObject*> now = g.Live(key);
        for (Pooling::PoolingObject* o : now)
            if (std::find(seen.begin(), seen.end(), o) == seen.end()) times.push_back(g.Now() - start);
        // The list is replaced, not added to, so a pooled body that went back and comes out again
        // in a later frame counts as a new spawn.
        seen = now;
    }
    return times;
}

float AngleAbout(Engine::Vector3 centre, Engine::Vector3 p) {
    const float a = Support::Helper::Get2DAngle({p.x - centre.x, p.y - centre.y});
    // Negative angles are moved up by a full turn, so -90 becomes 270. The callers sort these
    // angles and subtract neighbours, which needs one common range.
    return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

TEST(BladeSawSupport, BladesOpenEvenlyRoundTheVehicleAndOrbitAtTheSkillsSpeed) {
    // One row of the table: the ring's size, its orbit speed in degrees a second, and the area
    // passive in percent.
    struct Case {
        int blades;
        float speed;
        int areaPercent;
    };
    for (const Case c : {Case{3, 90.0f, 0}, Case{4, 90.0f, 0}, Case{2, 180.0f, 50}}) {
        SCOPED_TRACE(testing::Message() << c.blades << " blades at " << c.speed << " deg/s, area +"
                                        << c.areaPercent << "%");
        DeviceGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& saw = Config(content, EActiveSkill::Saw_Blade_Support);
            saw.BaseBulletNumb = c.blades;
            saw.BaseBulletSpeed = c.speed;
            // A long duration and a longer cooldown keep one single ring out for the whole
            // measurement.
            saw.BaseDuration = 20.0f;
            saw.BaseCooldown = 100.0f;
        });
        // The passive is set before the skill is taken, so the blades open with it already in
        // force.
        g.Player().Stats().Effect_Area_Increase.Value(c.areaPercent);
        Skill::ActiveSkill& skill = g.Hold("Saw_Blade_Support");
        const std::vector<Pooling::PoolingObject*> blades = g.Live("bullet_saw_blade_support");
        ASSERT_EQ(blades.size(), static_cast<size_t>(c.blades));
        // Blade i starts turned by i shares of the circle: 0, 120 and 240 degrees for three
        // blades, 0, 90, 180 and 270 for four.
        for (int i = 0; i < c.blades; ++i)
            EXPECT_NEAR(blades[static_cast<size_t>(i)]->GetTransform().LocalRotation(),
                        360.0f / static_cast<float>(c.blades) * static_cast<float>(i), 1e-3f);

        g.GameSeconds(1.0f + 2.0f * Frame);  // out on the orbit
        // The orbit is range x area, and both grow with the area passive.
        const float grow = 1.0f + static_cast<float>(c.areaPercent) / 100.0f;
        // The growth enters twice: with +50% area the radius is 1.5 * 1.5 = 2.25 times the plain
        // range x area.
        const float radius = skill.Maxdistance * grow * skill.baseConfig().BaseAreaScale * grow;
        const Engine::Vector3 centre = skill.GetTransform().Position();
        std::vector<float> angles;
        for (Pooling::PoolingObject* b : blades) {
            const Engine::Vector3 p = b->GetTransform().Position();
            EXPECT_NEAR(Engine::Vector3::Distance(p, centre), radius, 1e-3f);
            angles.push_back(AngleAbout(centre, p));
        }
        // The ring may be turned to any angle when it is sampled, so only the gaps between sorted
        // neighbours are checked. The gap across 0 degrees follows from the others, as they add up
        // to 360.
        std::sort(angles.begin(), angles.end());
        for (size_t i = 1; i < angles.size(); ++i)
            EXPECT_NEAR(angles[i] - angles[i - 1], 360.0f / static_cast<float>(c.blades), 0.05f);

        // A quarter of the way round 90 degrees a second takes one second.
        const float before = AngleAbout(centre, blades[0]->GetTransform().Position());
        // The wait is scaled to the speed so that each case covers the same quarter turn: 1 s at
        // 90 degrees a second, 0.5 s at 180.
        g.GameSeconds(90.0f / c.speed);
        const float after = AngleAbout(skill.GetTransform().Position(), blades[0]->GetTransform().Position());
        // DeltaAngle is signed and copes with passing 360, so an orbit in the opposite sense would
        // give -90 and fail. The tolerance is the turn made in one frame.
        EXPECT_NEAR(Engine::Mathf::DeltaAngle(before, after), 90.0f, c.speed * Frame * 1.01f);
    }
}

TEST(BladeSawSupport, BladesComeBackAfterTheirTimeOutAndTheNextRingOpensEachCooldown) {
    DeviceGame g([](Game::GameContent& content) {
        Data::ActiveSkillConfig& saw = Config(content, EActiveSkill::Saw_Blade_Support);
        saw.BaseDuration = 1.0f;
        saw.BaseCooldown = 4.0f;
    });
    // The blade count is left as configured and read from the skill, so the test holds for
    // whatever number the content gives.
    const int blades = g.Hold("Saw_Blade_Support").BaseBulletNumb();
    // The ring opened by Hold is counted at 0.0, so finding exactly one ring's worth also shows
    // that no second one opened within 2.4 s.
    const std::vector<double> spawns = SpawnTimes(g, "bullet_saw_blade_support", 2.4f);
    EXPECT_EQ(spawns.size(), static_cast<size_t>(blades));
    EXPECT_EQ(g.Live("bullet_saw_blade_support").size(), static_cast<size_t>(blades));
    g.GameSeconds(0.1f + 2.0f * Frame);  // out 1 s, there 1 s, back 0.5 s
    EXPECT_TRUE(g.Live("bullet_saw_blade_support").empty());
    // This brings the clock to two frames past 4.0 s (2.4 + 0.1 + 1.5), just after the cooldown,
    // so the new ring must be out.
    g.GameSeconds(1.5f);
    EXPECT_EQ(g.Live("bullet_saw_blade_support").size(), static_cast<size_t>(blades));
}

TEST(ShockWaveSupport, WavesOfATrainFollowEachOtherAtTheIntervalShortenedByTheCooldownPassive) {
    struct Case {
        int cooldownPercent;
        std::vector<double> waves;
    };
    // The interval is divided by 1 plus the passive, not cut by its percentage: 25% turns 1.0 s
    // into 1 / 1.25 = 0.8 s, where a plain cut would give 0.75 s.
    for (const Case& c : {Case{0, {0.0, 1.0, 2.0}}, Case{25, {0.0, 0.8, 1.6}}}) {
        SCOPED_TRACE(c.cooldownPercent);
        DeviceGame g([](Game::GameContent& content) {
            Data::ActiveSkillConfig& wave = Config(content, EActiveSkill::Shock_Wave_Support);
            // Three waves make one train. The cooldown of 10 s keeps the next train out of the
            // watched time even when the passive shortens it.
            wave.BaseHitEffect = 3;
            wave.BaseCooldown = 10.0f;
        });
        g.Player().Stats().Cooldown_Increase.Value(c.cooldownPercent);
        g.Hold("Shock_Wave_Support");
        // The window runs past the last expected wave; at the shorter interval a fourth one would
        // come at 2.4 s and be caught by the size check.
        const std::vector<double> times = SpawnTimes(g, "bullet_shock_wave_support", 2.5f);
        ASSERT_EQ(times.size(), c.waves.size());
        for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.waves[i], Frame * 1.01) << "wave " << i;
    }
}

TEST(ShockWaveSupport, EachWaveShocksEveryEnemyInItsReachOnceAndTheVehiclesDestructionEndsTheTrain) {
    DeviceGame g([](Game::GameContent& content) {
        Data::ActiveSkillConfig& wave = Config(content, EActiveSkill::Shock_Wave_Support);
        wave.BaseHitEffect = 3;
        wave.BaseCooldown = 10.0f;
        // Without push back the enemies stay at their distances, so each wave meets the same
        // layout.
        wave.PushBackForce = 0.0f;
    });
    // About 2.24 from the origin, within the reach of 3 that half the area gives.
    Unit::Enemy& inside = g.Enemy({2.0f, 1.0f, 0.0f});
    Unit::Enemy& outside = g.Enemy({5.0f, 0.0f, 0.0f});  // beyond half the area of 6
    int shocks = 0;
    // The shock flag is counted apart from the damage, so a wave that hurts without shocking would
    // still be noticed.
    inside.OnTakeDamage.Add([&](bool shock, bool) { shocks += shock ? 1 : 0; });
    Skill::ActiveSkill& skill = g.Hold("Shock_Wave_Support");
    // Waves start at 0 and 1.0 s, so two have passed by now and the third is due at 2.0 s.
    g.GameSeconds(1.5f);
    EXPECT_FLOAT_EQ(Lost(inside), 2.0f * skill.BaseDamage());
    EXPECT_EQ(shocks, 2);
    // Stop is called directly, between the second wave and the third. The following 1.5 s reach
    // 3.0 s, well past the moment the third would have come.
    skill.Stop();
    g.GameSeconds(1.5f);
    EXPECT_FLOAT_EQ(Lost(inside), 2.0f * skill.BaseDamage()) << "no third wave after the stop";
    EXPECT_FLOAT_EQ(Lost(outside), 0.0f);
    EXPECT_TRUE(g.Live("bullet_shock_wave_support").empty());
}

TEST(ShockZoneSupport, TheZoneTicksAtItsRateAndGrowsAtOnceWithTheAreaPassive) {
    DeviceGame g([](Game::GameContent& content) {
        Data::ActiveSkillConfig& zone = Config(content, EActiveSkill::Shock_Zone_Support);
        // Two hits a second means a tick every 0.5 s. The first comes after a full interval, not
        // when the zone opens.
        zone.BaseHitPerSec = 2.0f;
        zone.BaseCooldown = 100.0f;
        zone.PushBackForce = 0.0f;
    });
    // The test needs the zone's own field childBullet; casting to a reference throws if the held
    // skill is of another type.
    auto& skill = dynamic_cast<Skill::ShockZoneSupportSkill&>(g.Hold("Shock_Zone_Support"));
    ASSERT_NE(skill.childBullet, nullptr);
    const float area = skill.BaseAreaScale();
    Unit::Enemy& inside = g.Enemy({1.0f, 1.0f, 0.0f});
    // Clear of the zone by more than its own size, inside the zone three area levels make.
    Unit::Enemy& edge = g.Enemy({area * 0.5f + 0.45f, 0.0f, 0.0f});
    // Ticks fall at 0.5, 1.0 and 1.5 s, so a window of 1.6 s holds exactly three.
    const std::vector<std::pair<double, float>> hits = Hits(g, inside, 1.6f);
    ASSERT_EQ(hits.size(), 3u);
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].first, 0.5 * static_cast<double>(i + 1), Frame * 1.01) << "tick " << i;
        EXPECT_FLOAT_EQ(hits[i].second, skill.BaseDamage());
    }
    EXPECT_FLOAT_EQ(Lost(edge), 0.0f);

    g.Take("Effect_Area_Increase", 3);
    // If the levels did not widen the zone, the checks after this one would prove nothing, so the
    // test stops here.
    ASSERT_GT(skill.BaseAreaScale(), area);
    EXPECT_FLOAT_EQ(skill.childBullet->GetTransform().LocalScale().x, skill.BaseAreaScale()) << "before a tick";
    // The clock goes from 1.6 to 2.1 s and takes in the tick at 2.0 s. The edge enemy was
    // untouched until now, so its loss can come only from the wider zone.
    g.GameSeconds(0.5f);
    EXPECT_GT(Lost(edge), 0.0f) << "the next tick reaches the wider zone";

    // Retired at the run's end, the zone is put away.
    g.Controller().OnEndGame();
    EXPECT_FALSE(skill.childBullet->GetGameObject().ActiveSelf());
}

TEST(GravityTower, TowersLandEvenlyInWholeDegreesOnACircleRoundTheVehicle) {
    // step is the gap between neighbouring towers and lastGap the one that closes the circle back
    // to the first tower.
    struct Case {
        int towers;
        float step;
        float lastGap;
    };
    // Steps are cut to whole degrees and the remainder falls to the last gap: 360 / 7 gives 51,
    // six steps make 306, and 54 are left. A single tower has the full circle as its last gap.
    for (const Case c : {Case{4, 90.0f, 90.0f}, Case{7, 51.0f, 54.0f}, Case{1, 360.0f, 360.0f}}) {
        SCOPED_TRACE(c.towers);
        DeviceGame g([&](Game::GameContent& content) {
            Data::ActiveSkillConfig& tower = Config(content, EActiveSkill::Gravity_Tower_Support);
            tower.BaseBulletNumb = c.towers;
            tower.BaseCooldown = 100.0f;
        });
        g.Player().Stats().Effect_Area_Increase.Value(20);
        const Engine::Vector3 vehicle = g.Vehicle();
        Skill::ActiveSkill& skill = g.Hold("Gravity_Tower_Support");
        const std::vector<Pooling::PoolingObject*> towers = g.Live("bullet_gravity_tower");
        ASSERT_EQ(towers.size(), static_cast<size_t>(c.towers));
        std::vector<float> angles;
        for (const Pooling::PoolingObject* t : towers) {
            const Engine::Vector3 p = t->GetTransform().Position();
            // Unlike the saw's orbit, the distance takes the area passive once: +20% gives range *
            // 1.2.
            EXPECT_NEAR(Engine::Vector3::Distance(p, vehicle), skill.Maxdistance * 1.2f, 1e-3f);
            angles.push_back(AngleAbout(vehicle, p));
        }
        // Counted from the first tower round the circle.
        const float first = angles[0];
        // Angles are turned so that the first tower sits at 0. The 0.01 added before fmod and
        // removed after it keeps a rounding error just below 0 from wrapping to nearly 360 and
        // landing at the wrong end of the sort.
        for (float& a : angles) a = std::fmod(a - first + 360.0f + 0.01f, 360.0f) - 0.01f;
        std::sort(angles.begin(), angles.end());
        for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], c.step, 0.05f);
        // This relies on the first live body being the first tower placed; measured from another
        // one, the odd gap would fall among the equal steps.
        EXPECT_NEAR(360.0f - angles.back(), c.lastGap, 0.05f);
    }
}

TEST(GravityTower, TowersStartAtARandomAngleAndStayWhereTheyArePut) {
    std::set<int> starts;
    // Each seed gets a game of its own, so the start angles differ by the random numbers alone.
    for (uint64_t seed : {1u, 2u, 3u}) {
        DeviceGame g([](Game::GameContent& content) {
            Config(content, EActiveSkill::Gravity_Tower_Support).BaseCooldown = 100.0f;
        }, seed);
        g.Hold("Gravity_Tower_Support");
        Pooling::PoolingObject* tower = g.Live("bullet_gravity_tower").at(0);
        const Engine::Vector3 placed = tower->GetTransform().Position();
        starts.insert(static_cast<int>(std::lround(AngleAbout(g.Vehicle(), placed))));
        // The vehicle is moved away so that a tower tied to it would be seen to move along.
        g.Player().GetTransform().SetPosition({4.0f, 4.0f, 0.0f});
        g.GameSeconds(0.5f);
        EXPECT_NEAR(Engine::Vector3::Distance(tower->GetTransform().Position(), placed), 0.0f, 1e-4f);
    }
    // Two different starts out of three are enough, which leaves room for two seeds to agree by
    // chance.
    EXPECT_GT(starts.size(), 1u);
}

TEST(GravityTower, ItTicksForItsTimeThenImplodesWithItsMultipleOfTheTickAndIsReturned) {
    for (const float multiple : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(multiple);
        DeviceGame g;
        const Engine::Vector3 at{3.0f, 3.0f, 0.0f};
        // It stands 1.2 from the centre, within the 2 that half the area of 4 gives.
        Unit::Enemy& e = g.Enemy(at + Engine::Vector3{1.2f, 0.0f, 0.0f});  // in the pull, off the core
        auto* tower = Support::Helper::Spawn<Bullet::GravityTower>("bullet_gravity_tower", at);
        ASSERT_NE(tower, nullptr);
        // Both fields are set before InitBullet starts the tower.
        tower->lastWaveMultiple = multiple;
        tower->lastWaveScaleTime = 0.5f;
        // Ticks of 10 every 0.5 s for 1.2 s fall at 0.5 and 1.0 s, and the one due at 1.5 s comes
        // too late. The collapse then takes the 0.5 s of lastWaveScaleTime, so the final blow
        // lands at 1.2 + 0.5 = 1.7 s.
        tower->InitBullet(10.0f, 0.0f, 0.0f, 0.0f, 4.0f, 1.2f, 0.5f);
        const std::vector<std::pair<double, float>> hits = Hits(g, e, 1.8f);
        ASSERT_EQ(hits.size(), 3u);
        EXPECT_NEAR(hits[0].first, 0.5, Frame * 1.01);
        EXPECT_NEAR(hits[1].first, 1.0, Frame * 1.01);
        EXPECT_NEAR(hits[2].first, 1.7, Frame * 1.01) << "after the collapse";
        EXPECT_FLOAT_EQ(hits[0].second, 10.0f);
        EXPECT_FLOAT_EQ(hits[1].second, 10.0f);
        EXPECT_FLOAT_EQ(hits[2].second, 10.0f * multiple);
        // The pooled body can still be asked after its return, so the pointer from Spawn is good
        // for this check.
        EXPECT_TRUE(tower->IsInPool());
    }
}

TEST(GravityTower, ATickPullsTheEnemiesTowardsTheTower) {
    DeviceGame g;
    const Engine::Vector3 at{3.0f, 3.0f, 0.0f};
    Unit::Enemy& e = g.Enemy(at + Engine::Vector3{1.5f, 0.0f, 0.0f}, 100.0f);
    auto* tower = Support::Helper::Spawn<Bullet::GravityTower>("bullet_gravity_tower", at);
    ASSERT_NE(tower, nullptr);
    // The second argument is 5 here and 0 in the timing test, where the enemy had to stay put. The
    // time of 5 s keeps the final implosion out of this test.
    tower->InitBullet(10.0f, 5.0f, 0.0f, 0.0f, 4.0f, 5.0f, 0.5f);
    // The tick comes at 0.5 s, and the further 0.2 s give the enemy time to be drawn in.
    g.GameSeconds(0.5f + 0.2f);
    // Checked first, so that a tower which never ticked is told apart from one which ticked
    // without pulling.
    ASSERT_GT(Lost(e), 0.0f);
    EXPECT_LT(Engine::Vector3::Distance(e.GetTransform().Position(), at), 1.5f - 0.01f);
}

TEST(EVAShield, TheVehicleIsImmuneForTheDurationOfEveryCooldownUnderTheShieldsPicture) {
    DeviceGame g([](Game::GameContent& content) {
        Data::ActiveSkillConfig& shield = Config(content, EActiveSkill::EVA_Shield);
        // The cooldown counts from the moment the shield opens, so the immune spans are 0 to 3 s,
        // 10 to 13 s and from 20 s on.
        shield.BaseCooldown = 10.0f;
        shield.BaseDuration = 3.0f;
    });
    auto& skill = dynamic_cast<Skill::EVAShieldActiveSkill&>(g.Hold("EVA_Shield"));
    ASSERT_NE(skill.shieldIcon, nullptr);
    EXPECT_EQ(g.Player().CurrentShield(), skill.shieldIcon);
    struct Sample {
        double at;
        bool immune;
    };
    double now = 0.0;
    // Samples lie 0.1 s to either side of the edges, which pins each switch without depending on
    // the exact frame.
    for (const Sample s : {Sample{0.1, true}, Sample{2.9, true}, Sample{3.1, false}, Sample{9.9, false},
                           Sample{10.1, true}, Sample{12.9, true}, Sample{13.1, false}, Sample{20.1, true}}) {
        // GameSeconds moves the clock on by an amount, so the step is the difference to the
        // previous sample.
        g.GameSeconds(static_cast<float>(s.at - now));
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(g.Player().IsImortal(), s.immune);
        EXPECT_EQ(skill.shieldIcon->ActiveInHierarchy(), s.immune);
        const float hp = g.Player().CurrentHp();
        // A real hit backs up the flag: health must stay the same while immune and must fall
        // otherwise.
        g.Player().TakeDamage(1.0f);
        EXPECT_EQ(g.Player().CurrentHp() == hp, s.immune);
    }
    // Retired, it leaves neither immunity nor its picture behind.
    g.Controller().OnEndGame();
    // The last sample, at 20.1 s, lies inside an immune span, so the run ended with the shield up
    // and had something to clear.
    EXPECT_FALSE(g.Player().IsImortal());
    EXPECT_NE(g.Player().CurrentShield(), skill.shieldIcon);
    EXPECT_FALSE(skill.shieldIcon->ActiveInHierarchy());
}

TEST(EVAShield, OnlyTheEvolvedShieldEndsItsPeriodWithABlastRoundTheVehicle) {
    struct Case {
        std::string code;
        bool blast;
    };
    for (const Case& c : {Case{"EVA_Shield", false}, Case{"EVA_Shield_Evole", true}}) {
        SCOPED_TRACE(c.code);
        DeviceGame g([](Game::GameContent& content) {
            // An area of 8 reaches 4, which puts the enemy at 3 inside the blast and the one at 6
            // outside.
            Config(content, EEvoleSkill::EVA_Shield_Evole).BaseAreaScale = 8.0f;
            Config(content, EEvoleSkill::EVA_Shield_Evole).PushBackForce = 0.0f;
        });
        Unit::Enemy& near = g.Enemy({3.0f, 0.0f, 0.0f});
        Unit::Enemy& far = g.Enemy({6.0f, 0.0f, 0.0f});
        Skill::ActiveSkill& skill = g.Hold(c.code);
        // Stopping 0.1 s before the period ends shows that the shield hurts nobody while it is up;
        // the next 0.2 s cross the end.
        g.GameSeconds(skill.BaseDuration() - 0.1f);
        EXPECT_FLOAT_EQ(Lost(near), 0.0f);
        g.GameSeconds(0.2f);
        EXPECT_FLOAT_EQ(Lost(near), c.blast ? skill.BaseDamage() : 0.0f);
        EXPECT_FLOAT_EQ(Lost(far), 0.0f);
    }
}

TEST(EVAShield, TheEvolvedShieldTakesOverThePictureAndTheImmunityForItsWholePeriod) {
    DeviceGame g;
    Skill::ActiveSkill& base = g.Hold("EVA_Shield");
    // The base shield is left half a second into its period, so its end falls before that of the
    // evolved shield taken next.
    g.GameSeconds(0.5f);
    auto& evolved = dynamic_cast<Skill::EVAShieldActiveSkill&>(g.Hold("EVA_Shield_Evole"));
    // With equal or shorter periods the check past the base shield's end would not tell the two
    // shields apart.
    ASSERT_GT(evolved.BaseDuration(), base.BaseDuration());
    EXPECT_EQ(g.Player().CurrentShield(), evolved.shieldIcon);
    EXPECT_TRUE(g.Player().IsImortal());
    EXPECT_TRUE(evolved.shieldIcon->ActiveInHierarchy());
    // Past the end of the base shield's period, within the evolved one's.
    g.GameSeconds(base.BaseDuration());
    // Counted from its own start, the base shield ran out half a second ago; if its end still
    // switched immunity off, this would fail.
    EXPECT_TRUE(g.Player().IsImortal());
    // Together with the wait before it, this adds up to the evolved period plus 0.1 s since that
    // shield was taken.
    g.GameSeconds(evolved.BaseDuration() - base.BaseDuration() + 0.1f);
    EXPECT_FALSE(g.Player().IsImortal());
}

// Each device, once held, hurts the enemies round the vehicle (the shield: the evolved one's blast) in a
// short run.
TEST(Devices, EachDeviceOnceHeldDamagesTheEnemiesAroundTheVehicle) {
    // The basic EVA_Shield is left out because it ends without a blast and so hurts nobody.
    for (const char* code : {"Saw_Blade_Support", "Saw_Blade_Support_Evole", "Shock_Wave_Support",
                             "Shock_Wave_Support_Evole", "Shock_Zone_Support", "Shock_Zone_Support_Evole",
                             "Gravity_Tower_Support", "Gravity_Tower_Support_Evole", "EVA_Shield_Evole"}) {
        SCOPED_TRACE(code);
        DeviceGame g;
        std::vector<Unit::Enemy*> ring;
        // Twelve enemies stand 30 degrees apart, alternately at 1.8 and 3.0, so that devices of
        // different reach and towers at random angles find somebody.
        for (int i = 0; i < 12; ++i) {
            const float radius = i % 2 == 0 ? 1.8f : 3.0f;
            const float angle = 30.0f * static_cast<float>(i);
            ring.push_back(&g.Enemy(Support::Helper::GetPositionFromAngle(g.Vehicle(), angle, radius)));
        }
        g.Hold(code);
        g.GameSeconds(5.0f);
        float lost = 0.0f;
        // The losses are summed, so one hurt enemy is enough; the exact amounts are the business
        // of the tests above.
        for (const Unit::Enemy* e : ring) lost += Lost(*e);
        EXPECT_GT(lost, 0.0f);
    }
}
