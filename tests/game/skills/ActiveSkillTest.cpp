/*
 * Checks the numbers an active skill derives from its level, the passives and the vehicle's
 * attack, and the moments at which it activates. Content is changed while SkillGame is being
 * built, the counting skill is added before StartRun, and Take then grants a skill or its next
 * level. The list `fired` holds the game time of each activation, so its size and the gaps between
 * its entries show how the cooldown loop behaves through stopping, restarting, destruction and
 * revival.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/run/TimerSystem.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/Helper.h"
#include "tests/support/SkillGame.h"

using SkillTest::CountingSkill;
using SkillTest::SkillGame;

namespace {

// An activation falls on a frame, so gaps between activations are compared with a tolerance of
// just over one step.
constexpr float Frame = TestSupport::TestGame::FrameStep;

// Lightning_Support as a plain test weapon: 2 s cooldown, 4 ticks a second, 120 % damage, area 2; the
// vehicle's attack 50; each passive level worth 25 (cooldown) or 50 (area).
void NumbersContent(Game::GameContent& c) {
    // A reference into the table, so the assignments below change the content the game runs on.
    Data::ActiveSkillConfig& l =
        *c.skills.dataSkill.ActiveSkillConfigData.Find(EActiveSkill::Lightning_Support);
    l.BaseCooldown = 2.0f;
    l.BaseHitPerSec = 4.0f;
    l.BaseDamage = 120.0f;
    l.BaseAreaScale = 2.0f;
    l.BaseBulletNumb = 2;
    c.skills.dataSkill.PassiveSkillData.Find(EPassiveSkill::Cooldown_Increase)->ValuePerLevel = 25.0f;
    c.skills.dataSkill.PassiveSkillData.Find(EPassiveSkill::Effect_Area_Increase)->ValuePerLevel = 50.0f;
    c.vehicles.VehicleDict[EVehicleType::Machine_Gun_Vehicle].BaseAttack = 50.0f;
}

}  // namespace

TEST(ActiveSkill, NumbersComeFromTheLevelAndThePlayersStats) {
    SkillGame g(1, NumbersContent);
    CountingSkill& skill = g.AddCountingSkill(EActiveSkill::Lightning_Support, 8.0f);
    g.StartRun();
    g.Take("Lightning_Support");
    EXPECT_FLOAT_EQ(skill.BaseCoolDonw(), 2.0f);
    EXPECT_FLOAT_EQ(skill.BaseDamage(), 60.0f);  // 50 attack x 120 %
    EXPECT_FLOAT_EQ(skill.EffectiveRange(), 8.0f);

    g.Take("Cooldown_Increase");
    // One level of 25 shortens the wait and raises the tick rate: 2 x 0.75 = 1.5 s and 4 x 1.25 =
    // 5 ticks a second.
    EXPECT_FLOAT_EQ(skill.BaseCoolDonw(), 1.5f);
    EXPECT_FLOAT_EQ(skill.BaseHitPerSec(), 5.0f);
    g.Take("Effect_Area_Increase");
    // One level of 50 gives 8 x 1.5 = 12.
    EXPECT_FLOAT_EQ(skill.EffectiveRange(), 12.0f);
    EXPECT_FLOAT_EQ(skill.BaseAreaScale(), 3.0f);  // the area grows by the same 1.5

    // What a bullet is handed.
    auto* bullet = Support::Helper::Spawn<Bullet::PlayerBullet>("bullet_machine_gun", {});
    ASSERT_NE(bullet, nullptr);
    skill.InitBullet(*bullet);
    EXPECT_FLOAT_EQ(bullet->BulletDamage(), 60.0f);
    EXPECT_FLOAT_EQ(bullet->MaxDistance(), 12.0f);
    EXPECT_FLOAT_EQ(bullet->AreaScale(), 3.0f);
    // The interval is the time between two ticks, 1 / 5 = 0.2 s.
    EXPECT_FLOAT_EQ(bullet->Interval(), 0.2f);
    EXPECT_TRUE(bullet->IsInitilize);

    // A level text applies on top of the passives: Lightning level 2 adds a strike.
    const int before = skill.BaseBulletNumb();
    g.Take("Lightning_Support");
    EXPECT_EQ(skill.CurrentLevel(), 2);
    EXPECT_EQ(skill.BaseBulletNumb(), before + 1);
    // The level text must not undo the passive: the cooldown is still 2 x 0.75.
    EXPECT_FLOAT_EQ(skill.BaseCoolDonw(), 1.5f);
}

TEST(ActiveSkill, ASkillWithoutTicksHandsABulletNoInterval) {
    SkillGame g;
    g.StartRun();
    Skill::ActiveSkill& gun = *g.Controller().activeSkillDict.Get(EActiveSkill::Machine_Gun);
    ASSERT_FLOAT_EQ(gun.BaseHitPerSec(), 0.0f);
    auto* bullet = Support::Helper::Spawn<Bullet::PlayerBullet>("bullet_machine_gun", {});
    ASSERT_NE(bullet, nullptr);
    gun.InitBullet(*bullet);
    // A rate of 0 has no reciprocal, so the interval has to come out as a plain 0 and not as
    // infinity.
    EXPECT_FLOAT_EQ(bullet->Interval(), 0.0f);
}

TEST(ActiveSkill, FiresAtOnceThenOncePerCooldownOfGameTime) {
    SkillGame g(1, NumbersContent);
    CountingSkill& skill = g.AddCountingSkill(EActiveSkill::Lightning_Support);
    g.StartRun();
    g.Take("Cooldown_Increase");  // 2 s x 75 % = 1.5 s
    const double start = g.Now();
    g.Take("Lightning_Support");
    // No frame has run since Take, so this activation happened inside the call.
    ASSERT_EQ(skill.fired.size(), 1u);
    EXPECT_DOUBLE_EQ(skill.fired[0], start);

    // Activations are due at 0, 1.5, 3 and 4.5 s; the remaining 0.1 s makes up for waits that end
    // on a frame.
    g.GameSeconds(4.6f);
    ASSERT_EQ(skill.fired.size(), 4u);
    for (size_t i = 1; i < skill.fired.size(); ++i)
        EXPECT_NEAR(skill.fired[i] - skill.fired[i - 1], 1.5, Frame * 1.01) << "activation " << i;

    // A passive taken between two activations counts from the next wait on: 2 x 50 % = 1 s.
    g.Take("Cooldown_Increase");
    // The wait begun at 4.5 s still lasts 1.5 s and ends at 6 s, inside the 6.1 s reached here.
    // The next one lasts 1 s and ends at 7 s, inside the 7.15 s reached below.
    g.GameSeconds(1.5f);
    ASSERT_EQ(skill.fired.size(), 5u);
    g.GameSeconds(1.05f);
    ASSERT_EQ(skill.fired.size(), 6u);
    EXPECT_NEAR(skill.fired[5] - skill.fired[4], 1.0, Frame * 1.01);

    // Stopped time stops the loop.
    g.world.GetTime().timeScale = 0.0f;
    // Frames go on while game time stands still, so a loop counting frames or real time would fire
    // here.
    g.Frames(300);
    EXPECT_EQ(skill.fired.size(), 6u);
}

TEST(ActiveSkill, StopEndsTheLoopAndStartActionFiresAtOnceAndRestartsIt) {
    SkillGame g(1, NumbersContent);
    CountingSkill& skill = g.AddCountingSkill(EActiveSkill::Lightning_Support);
    g.StartRun();
    g.Take("Lightning_Support");
    g.GameSeconds(0.5f);
    skill.Stop();
    // With a cooldown of 2 s, a loop still running would have fired twice more in this time.
    g.GameSeconds(5.0f);
    ASSERT_EQ(skill.fired.size(), 1u);

    const double resumed = g.Now();
    skill.StartAction();
    ASSERT_EQ(skill.fired.size(), 2u);
    EXPECT_DOUBLE_EQ(skill.fired[1], resumed);
    g.GameSeconds(2.05f);
    ASSERT_EQ(skill.fired.size(), 3u);
    EXPECT_NEAR(skill.fired[2] - resumed, 2.0, Frame * 1.01);

    skill.Dispose();
    EXPECT_FALSE(skill.Initilized);
    EXPECT_EQ(skill.CurrentLevel(), 0);
    // Dispose must end the loop as well as reset the level: 5 s would hold two more activations.
    g.GameSeconds(5.0f);
    EXPECT_EQ(skill.fired.size(), 3u);
}

TEST(ActiveSkill, ACooldownOfZeroActivatesOnceAndStartsNoLoop) {
    SkillGame g(1, [](Game::GameContent& c) {
        c.skills.dataSkill.ActiveSkillConfigData.Find(EActiveSkill::Lightning_Support)->BaseCooldown = 0.0f;
    });
    CountingSkill& skill = g.AddCountingSkill(EActiveSkill::Lightning_Support);
    g.StartRun();
    g.Take("Lightning_Support");
    g.GameSeconds(3.0f);
    // The single activation comes from Take itself; a loop waiting 0 s would have added more.
    EXPECT_EQ(skill.fired.size(), 1u);
}

TEST(ActiveSkill, TheVehiclesDestructionStopsEverySkillAndItsRevivalFiresThemAtOnce) {
    SkillGame g(1, NumbersContent);
    CountingSkill& skill = g.AddCountingSkill(EActiveSkill::Lightning_Support);
    g.StartRun();
    g.Take("Lightning_Support");
    g.GameSeconds(0.5f);
    const size_t bulletsBefore = g.Live("bullet_machine_gun").size();

    g.Player().TakeDamage(100000.0f);
    ASSERT_FALSE(g.Player().IsAlive());
    // Real seconds are needed because game time stops during this wait.
    g.loop.RunRealSeconds(3.0f);  // the wreck's second, then the stopped game
    // Sets the clock going without reviving the vehicle. The next 3 s exceed the cooldown of 2 s,
    // so the silence is due to the destruction and not to stopped time.
    Manager::TimerSystem::Instance->ReturnTimeScale();
    g.GameSeconds(3.0f);
    EXPECT_EQ(skill.fired.size(), 1u);
    EXPECT_EQ(g.Live("bullet_machine_gun").size(), 0u) << "before: " << bulletsBefore;

    const double revived = g.Now();
    g.Player().Revival();
    // Revival fires within the call, before any frame, and the loop then goes on with a full
    // cooldown of 2 s.
    ASSERT_EQ(skill.fired.size(), 2u);
    EXPECT_DOUBLE_EQ(skill.fired[1], revived);
    g.GameSeconds(2.05f);
    EXPECT_EQ(skill.fired.size(), 3u);
}
