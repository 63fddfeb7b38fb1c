/*
 * Runs the machine gun, the shotgun and the blade saw in a headless game and checks when bullets
 * leave, which way they head and how far they get. A test changes the weapon's config before the
 * world is built, starts the run, which also starts the vehicle's gun, then steps game time and
 * reads live bullets from the pools by key. Bullets stay pooled objects throughout, so a finished
 * one is recognised by IsInPool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/player/CarController.h"
#include "game/skills/ShortGunActiveSkill.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/Helper.h"
#include "tests/support/SkillGame.h"

using SkillTest::SkillGame;

using SkillTest::Config;

namespace {

constexpr float Frame = TestSupport::TestGame::FrameStep;

// The game times at which new bullets of `key` left the gun, watched frame by frame for `seconds`.
std::vector<double> ShotTimes(SkillGame& g, const std::string& key, float seconds) {
    // Shots are inferred from growth of the live count, so a bullet returned in the same frame as
    // one is fired would hide that shot. Keep the watch shorter than a bullet's flight when the
    // exact number matters.
    std::vector<double> times;
    size_t seen = g.Live(key).size();
    const double end = g.Now() + seconds;
    while (g.Now() < end) {
        g.Frames(1);
        const size_t now = g.Live(key).size();
        // Two bullets appearing in one frame give two equal times. When the count has fallen the
        // loop adds nothing, and the lower count becomes the new base.
        for (size_t i = seen; i < now; ++i) times.push_back(g.Now());
        seen = now;
    }
    return times;
}

float BarrelAngle() {
    return Support::Helper::Get2DAngle(Manager::CarController::Instance->GunTransform()->Right());
}

}  // namespace

TEST(ShotBulletActiveSkill, ABurstIsSpacedByMinTimeShotUnlessItWouldOutlastEightyPercentOfTheCooldown) {
    struct Case {
        float cooldown;
        double spacing;
    };
    // Five shots at 0.1 s take 0.5 s. That fits in 80% of a 1 s cooldown (0.8 s) but not of a 0.5
    // s one (0.4 s), where the spacing shrinks to 0.4 / 5 = 0.08 s.
    for (const Case c : {Case{1.0f, 0.1}, Case{0.5f, 0.08}}) {
        SCOPED_TRACE(c.cooldown);
        SkillGame g(1, [&](Game::GameContent& content) {
            Data::ActiveSkillConfig& gun = Config(content, EActiveSkill::Machine_Gun);
            gun.BaseBulletNumb = 5;
            gun.BaseCooldown = c.cooldown;
        });
        // Taken before StartRun because the burst starts with the run. The first shot comes one
        // spacing later, not at once, hence the i + 1 below.
        const double start = g.Now();
        g.StartRun();
        // Watched to just past the fifth shot, before the next activation's first.
        const std::vector<double> shots =
            ShotTimes(g, "bullet_machine_gun", static_cast<float>(c.spacing * 5.0) + 3.0f * Frame);
        ASSERT_EQ(shots.size(), 5u);
        // A shot is noticed at the end of the frame it falls in, so it may read up to one frame
        // late; the extra hundredth absorbs rounding.
        for (size_t i = 0; i < shots.size(); ++i)
            EXPECT_NEAR(shots[i] - start, c.spacing * static_cast<double>(i + 1), Frame * 1.01)
                << "shot " << i;
    }
}

TEST(ShotBulletActiveSkill, ABurstOfNoShotsEndsWithoutFiring) {
    SkillGame g(1, [](Game::GameContent& c) { Config(c, EActiveSkill::Machine_Gun).BaseBulletNumb = 0; });
    g.StartRun();
    EXPECT_TRUE(ShotTimes(g, "bullet_machine_gun", 2.5f).empty());
}

TEST(ShotBulletActiveSkill, ShotsFlyAlongTheBarrelWithinTheSpreadAndTheirRange) {
    SkillGame g;
    g.StartRun();
    // Late enough for the first shot at 0.1 s and too early for a second at 0.2 s, so exactly one
    // bullet is out.
    g.GameSeconds(0.12f);
    const std::vector<Pooling::PoolingObject*> live = g.Live("bullet_machine_gun");
    ASSERT_EQ(live.size(), 1u);
    auto* bullet = dynamic_cast<Bullet::PlayerBullet*>(live[0]);
    ASSERT_NE(bullet, nullptr);
    // DeltaAngle compares across the 360 degree wrap, which a plain subtraction would get wrong.
    EXPECT_LE(std::fabs(Engine::Mathf::DeltaAngle(BarrelAngle(), bullet->GetTransform().Rotation())),
              8.0f + 1e-3f);
    EXPECT_FLOAT_EQ(bullet->MaxDistance(), 9.0f);

    const Engine::Vector3 from = bullet->GetTransform().Position();
    g.GameSeconds(0.25f);
    const Engine::Vector3 moved = bullet->GetTransform().Position() - from;
    const Engine::Vector2 up = bullet->GetTransform().Up();
    // The dot product with the bullet's up axis measures travel along its own heading: 3 units in
    // 0.25 s, give or take one frame's flight.
    EXPECT_NEAR(moved.x * up.x + moved.y * up.y, 12.0f * 0.25f, 12.0f * Frame * 1.01f);  // 12 units a second
    // The bullet left at about 0.1 s and the clock now reaches 0.92 s, so it has had some 0.82 s,
    // more than its flight needs.
    g.GameSeconds(0.55f);
    EXPECT_TRUE(bullet->IsInPool());  // 9 units at 12 a second: 0.75 s
    EXPECT_FALSE(bullet->IsInitilize);
}

TEST(ShortGunActiveSkill, TheFanIsCentredOnTheBarrelAndClosesUpPastItsWidestSpread) {
    struct Case {
        int pellets;
        int areaLevels;  // of 50 each
        float step;
    };
    // Twelve pellets 10 degrees apart would span 110 degrees, so the step closes to 5 and the fan
    // spans 55. One area level of 50% widens that step to 5 * 1.5 = 7.5.
    for (const Case c : {Case{3, 0, 10.0f}, Case{12, 0, 5.0f}, Case{12, 1, 7.5f}}) {
        SCOPED_TRACE(testing::Message() << c.pellets << " pellets, area levels " << c.areaLevels);
        SkillGame g(1, [&](Game::GameContent& content) {
            Config(content, EActiveSkill::Short_Gun).BaseBulletNumb = c.pellets;
            content.skills.dataSkill.PassiveSkillData.Find(EPassiveSkill::Effect_Area_Increase)
                ->ValuePerLevel = 50.0f;
        });
        g.StartRun(EVehicleType::Short_Gun_Vehicle);
        g.Take("Effect_Area_Increase", c.areaLevels);
        Skill::ActiveSkill& gun = *g.Controller().activeSkillDict.Get(EActiveSkill::Short_Gun);
        // The run's start has already fired a volley without the area levels. Firing again by hand
        // gives one that has them.
        gun.ExcuteSkill();

        const std::vector<Pooling::PoolingObject*> live = g.Live("bullet_shotgun_pellet");
        ASSERT_GE(live.size(), static_cast<size_t>(c.pellets));
        const float barrel = BarrelAngle();
        // Half the fan lies on either side of the barrel: three pellets at 10 degrees start at
        // -10, and twelve at 5 degrees start at -27.5.
        const float first = barrel - c.step * static_cast<float>(c.pellets - 1) / 2.0f;
        for (int i = 0; i < c.pellets; ++i) {
            // The newest volley sits at the end of the live list. With 24 pellets live and 12 in
            // the volley, indices 12 to 23 are read, in the order they were fired.
            const Pooling::PoolingObject* pellet = live[live.size() - static_cast<size_t>(c.pellets - i)];
            EXPECT_NEAR(Engine::Mathf::DeltaAngle(first + c.step * static_cast<float>(i),
                                                  pellet->GetTransform().Rotation()),
                        0.0f, 1e-3f)
                << "pellet " << i;
        }
    }
}

TEST(ShortGunBullet, APelletFliesItsDurationTimesItsSpeedInItsDuration) {
    SkillGame g;
    g.StartRun(EVehicleType::Short_Gun_Vehicle);
    // The first volley is already out when StartRun returns, so its pellets are caught before they
    // have moved for a frame.
    const std::vector<Pooling::PoolingObject*> live = g.Live("bullet_shotgun_pellet");
    ASSERT_FALSE(live.empty());
    auto* pellet = dynamic_cast<Bullet::PlayerBullet*>(live.front());
    ASSERT_NE(pellet, nullptr);
    ASSERT_FLOAT_EQ(pellet->Duration(), 0.5f);
    ASSERT_FLOAT_EQ(pellet->BulletSpeed(), 14.0f);
    const Engine::Vector3 from = pellet->GetTransform().Position();
    g.GameSeconds(0.25f);
    EXPECT_NEAR(Engine::Vector3::Distance(from, pellet->GetTransform().Position()), 3.5f,
                14.0f * Frame * 1.01f);
    // This brings the flight to 0.55 s, just past the 0.5 s duration.
    g.GameSeconds(0.3f);
    EXPECT_TRUE(pellet->IsInPool());
}

TEST(BladeSawGunBullet, ABladeHoversForItsDurationAtTheEndOfItsFlightThenFliesBackPastTheVehicle) {
    for (const float hover : {0.0f, 0.8f}) {
        SCOPED_TRACE(hover);
        SkillGame g(
            1, [&](Game::GameContent& c) { Config(c, EActiveSkill::Blade_Saw_Gun).BaseDuration = hover; });
        g.StartRun(EVehicleType::Blade_Saw_Gun_Vehicle);
        ASSERT_TRUE(g.RunUntil([&] { return !g.Live("bullet_blade_saw").empty(); }, 60));
        const std::vector<Pooling::PoolingObject*> live = g.Live("bullet_blade_saw");
        ASSERT_EQ(live.size(), 1u);
        auto* blade = dynamic_cast<Bullet::PlayerBullet*>(live[0]);
        ASSERT_NE(blade, nullptr);
        EXPECT_FLOAT_EQ(blade->GetTransform().LocalScale().x, blade->AreaScale());
        const Engine::Vector3 vehicle = g.Player().GetTransform().Position();

        // Frames spent at the far end, and the farthest the blade got.
        int atFarEnd = 0;
        float farthest = 0.0f;
        Engine::Vector3 last = blade->GetTransform().Position();
        bool passedVehicle = false;
        // The time limit ends the loop if the blade never returns; the IsInPool check after it
        // then fails.
        while (!blade->IsInPool() && g.Now() < 10.0) {
            g.Frames(1);
            const Engine::Vector3 p = blade->GetTransform().Position();
            const float d = Engine::Vector3::Distance(vehicle, p);
            farthest = std::max(farthest, d);
            // A frame in which the blade does not move counts as hovering, so the count times the
            // frame step gives the hover time.
            if (Engine::Vector3::Distance(p, last) < 1e-5f) atFarEnd++;
            // The blade also starts near the vehicle, so a pass counts only after it has been more
            // than one unit away.
            if (d < 0.5f && farthest > 1.0f) passedVehicle = true;
            last = p;
        }
        EXPECT_TRUE(blade->IsInPool());
        EXPECT_TRUE(passedVehicle);
        // A blade that merely came back would never get farther than one range. Flying three
        // ranges back from the far end leaves it two ranges beyond the vehicle, well over the 1.5
        // asked for.
        EXPECT_GT(farthest,
                  blade->MaxDistance() * 1.5f);  // back past the vehicle: three ranges from the far end
        EXPECT_NEAR(atFarEnd * Frame, hover, 2.0f * Frame);
    }
}
