/*
 * Exercises PlayerStats without a game world: a profile, a vehicle table and the global upgrades
 * go in through SetCar, and the resulting numbers are read back. Permanent upgrades come from
 * levels in the profile and take effect on SetCar or OnAddGlobalUpgrade, whereas passives are
 * added during a run and multiply on top of them. Changing the profile alone therefore does
 * nothing to the stats until one of those two calls is made.
 */
#include "game/player/PlayerStats.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/support/PlayerTestSupport.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataPlayer.h"
#include "game/player/GlobalUpgradeRules.h"

namespace {

using PlayerTest::Table;
using PlayerTest::Vehicle;
using Unit::DataPlayer;
using Unit::PlayerStats;

// Gives each test one vehicle at level 1 with 100 hit points, 100 damage and speed 3.5. These
// round base values make the expected results below readable as percentages.
class PlayerStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The owned vehicles are emptied first, so the unlock that follows is the only entry and
        // starts at level 1 whatever a default profile holds.
        profile.vehicleUpgrades = DataPlayer::VehicleMap{};
        profile.UnlockVehicle(EVehicleType::Machine_Gun_Vehicle);
        ASSERT_TRUE(stats.SetCar(EVehicleType::Machine_Gun_Vehicle, profile, table, upgrades));
    }

    // Needed after every direct change to the profile's levels; it also throws away bonuses
    // collected from passives.
    void Rebuild() { ASSERT_TRUE(stats.SetCar(EVehicleType::Machine_Gun_Vehicle, profile, table, upgrades)); }

    Data::DataVehicle table =
        Table({Vehicle(EVehicleType::Machine_Gun_Vehicle, EUnlockType::Coin, 0, 100, 100, 3.5f)});
    Data::DataGlobalUpgrade upgrades;
    DataPlayer profile;
    PlayerStats stats;
};

TEST_F(PlayerStatsTest, BuildsFromVehicleLevelAndGlobalUpgrades) {
    EXPECT_FLOAT_EQ(stats.MaxHp(), 100.0f);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 100.0f);
    EXPECT_FLOAT_EQ(stats.MoveSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(stats.CoinBonus(), 1.0f);

    // Two upgrades take the vehicle from level 1 to level 3. The speed stays at 3.5, as vehicle
    // levels raise hit points and damage only.
    profile.UpgradeVehicle(EVehicleType::Machine_Gun_Vehicle);
    profile.UpgradeVehicle(EVehicleType::Machine_Gun_Vehicle);
    profile.GlobalAttackIncreaseLevel = 2;
    Rebuild();
    // Level 3: 100 x 1.1 x 1.1 = 121, then +20 % attack upgrade.
    EXPECT_FLOAT_EQ(stats.MaxHp(), 121.0f);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 121.0f * 1.2f);
    EXPECT_FLOAT_EQ(stats.MoveSpeed(), 3.5f);
}

TEST_F(PlayerStatsTest, MaxHpPassiveMultipliesTheUpgradeAndKeepsTheHitPointFraction) {
    profile.GlobalHpIncreaseLevel = 3;
    Rebuild();
    EXPECT_FLOAT_EQ(stats.MaxHp(), 130.0f);

    float currentHp = 65.0f;
    float cachedPercentHp = 0.0f;
    PlayerStats::PassiveHooks hooks;
    // The order of the two hooks carries the result: the fraction is saved while the old maximum
    // still holds and applied once the new one does. Here 65 / 130 = 0.5, then 143 x 0.5 = 71.5.
    // Saving after the change would give 65 / 143 and leave the hit points at 65.
    hooks.SavePercentCurrentHp = [&] { cachedPercentHp = currentHp / stats.MaxHp(); };
    hooks.UpdateMaxHp = [&] { currentHp = stats.MaxHp() * cachedPercentHp; };
    stats.AddPassive(EPassiveSkill::Max_Hp_Increase, 10, hooks);
    // Upgrade and passive multiply: 100 x 1.3 x 1.1 = 143. Adding the percentages would give 140.
    EXPECT_FLOAT_EQ(stats.MaxHp(), 143.0f);
    EXPECT_FLOAT_EQ(currentHp, 71.5f);
}

// Each passive raises its own stat and nothing else.
TEST_F(PlayerStatsTest, EveryPassiveRaisesExactlyItsStat) {
    using Read = std::function<float(const PlayerStats&)>;
    // The position in this array is the stat number used by the cases below, so a new reader
    // belongs at the end, or the numbers must be changed with it.
    const std::array<Read, 16> reads{
        [](const PlayerStats& s) { return s.AttackDamage(); },
        [](const PlayerStats& s) { return s.MaxHp(); },
        [](const PlayerStats& s) { return s.MoveSpeed(); },
        [](const PlayerStats& s) { return s.CoinBonus(); },
        [](const PlayerStats& s) { return s.HpRecover(); },
        [](const PlayerStats& s) { return s.CooldownReduction(); },
        [](const PlayerStats& s) { return s.BulletSpeedIncrease(); },
        [](const PlayerStats& s) { return s.AreaEffectIncrease(); },
        [](const PlayerStats& s) { return s.EffectDurationIncrease(); },
        [](const PlayerStats& s) { return s.PushBackForceIncrease(); },
        [](const PlayerStats& s) { return static_cast<float>(s.ProjectileAdd()); },
        [](const PlayerStats& s) { return s.CritRate(); },
        [](const PlayerStats& s) { return s.Luck(); },
        [](const PlayerStats& s) { return s.ItemAbsorbRankIncrease(); },
        [](const PlayerStats& s) { return s.ExpBonus(); },
        [](const PlayerStats& s) { return s.DamageReviceReduction(); },
    };
    struct Case {
        EPassiveSkill passive;
        std::size_t stat;
        float expected;
    };
    // The first four stats scale a base by 1 + 10 / 100, as in 3.5 x 1.1 = 3.85. The others hold
    // the plain sum of what was added, so they read 10.
    const Case cases[] = {
        {EPassiveSkill::Bullet_Damage_Increase, 0, 110.0f},
        {EPassiveSkill::Max_Hp_Increase, 1, 110.0f},
        {EPassiveSkill::Move_Speed_Increase, 2, 3.85f},
        {EPassiveSkill::Coin_Value_Increase, 3, 1.1f},
        {EPassiveSkill::Hp_Recovery_Increase, 4, 10.0f},
        {EPassiveSkill::Cooldown_Increase, 5, 10.0f},
        {EPassiveSkill::Bullet_Speed_Increase, 6, 10.0f},
        {EPassiveSkill::Effect_Area_Increase, 7, 10.0f},
        {EPassiveSkill::Effect_Duration_Increase, 8, 10.0f},
        {EPassiveSkill::Push_Back_Force_Increase, 9, 10.0f},
        {EPassiveSkill::Projectile_Number_Increase, 10, 10.0f},
        {EPassiveSkill::Crit_Incease, 11, 10.0f},
        {EPassiveSkill::Luck_Increase, 12, 10.0f},
        {EPassiveSkill::Item_Absorb_Range_Increase, 13, 10.0f},
        {EPassiveSkill::Exp_Increase, 14, 10.0f},
        {EPassiveSkill::Damage_Reviced_Reduction_Increase, 15, 10.0f},
    };
    // Fails as soon as a passive is added to the enum without a case here.
    ASSERT_EQ(std::size(cases) + 1, Utils::EnumCount<EPassiveSkill>());  // every passive but Revival
    for (const Case& c : cases) {
        // Starts each passive from new stats, since bonuses add up and would spill into the next
        // case.
        PlayerStats s;
        ASSERT_TRUE(s.SetCar(EVehicleType::Machine_Gun_Vehicle, profile, table, upgrades));
        std::array<float, 16> before{};
        for (std::size_t i = 0; i < reads.size(); ++i) before[i] = reads[i](s);
        s.AddPassive(c.passive, 10.0f);
        for (std::size_t i = 0; i < reads.size(); ++i) {
            if (i == c.stat) {
                EXPECT_FLOAT_EQ(reads[i](s), c.expected) << Utils::EnumName(c.passive);
            } else {
                // Exact equality is intended: a stat that isn't touched must not even be
                // recomputed to a slightly different value.
                EXPECT_EQ(reads[i](s), before[i]) << Utils::EnumName(c.passive) << " changed stat " << i;
            }
        }
        EXPECT_EQ(s.PassiveLevel(c.passive), 1);
    }
}

TEST_F(PlayerStatsTest, FractionalValueIsTruncatedForSecondaryStatsOnly) {
    // Each value is cut to a whole number before it is added: 2 + 2 = 4, where cutting the sum
    // would give 5. Damage keeps the fraction, so 2.5 + 2.5 makes 5 % and 100 becomes 105.
    stats.AddPassive(EPassiveSkill::Luck_Increase, 2.5f);
    stats.AddPassive(EPassiveSkill::Luck_Increase, 2.5f);
    stats.AddPassive(EPassiveSkill::Bullet_Damage_Increase, 2.5f);
    stats.AddPassive(EPassiveSkill::Bullet_Damage_Increase, 2.5f);
    EXPECT_EQ(stats.Luck(), 4.0f);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 105.0f);
    EXPECT_EQ(stats.PassiveLevel(EPassiveSkill::Luck_Increase), 2);
}

TEST_F(PlayerStatsTest, RevivalTakenTwiceGrantsTwoRevivals) {
    int revivals = 0;
    PlayerStats::PassiveHooks hooks;
    hooks.AddRevival = [&] { ++revivals; };
    // The value is 0 because Revival raises no stat. Its effect is the hook, which runs once for
    // each time the passive is taken.
    stats.AddPassive(EPassiveSkill::Revival, 0.0f, hooks);
    stats.AddPassive(EPassiveSkill::Revival, 0.0f, hooks);
    EXPECT_EQ(revivals, 2);
    EXPECT_EQ(stats.PassiveLevel(EPassiveSkill::Revival), 2);
    // Removes the entry itself rather than setting it to 0, so the dictionary no longer lists the
    // passive as taken.
    stats.ClearRivival();
    EXPECT_EQ(stats.PassiveLevel(EPassiveSkill::Revival), 0);
    EXPECT_FALSE(stats.supportSkillUpgradeDict.contains(EPassiveSkill::Revival));
}

TEST_F(PlayerStatsTest, RebuildDropsRunBonusesButKeepsPassiveCountsUntilInitSkill) {
    stats.AddPassive(EPassiveSkill::Bullet_Damage_Increase, 10);
    stats.AddPassive(EPassiveSkill::Crit_Incease, 10);
    // SetCar resets the bonuses but not the record of which passives were taken; that takes
    // InitSkill. A new run needs both, or old passives would still count as owned.
    Rebuild();
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 100.0f);
    EXPECT_EQ(stats.CritRate(), 0.0f);
    EXPECT_EQ(stats.supportSkillUpgradeDict.size(), 2u);
    stats.InitSkill();
    EXPECT_TRUE(stats.supportSkillUpgradeDict.empty());
}

TEST_F(PlayerStatsTest, RewardFactorFollowsOnlyTheRewardUpgrade) {
    stats.AddPassive(EPassiveSkill::Coin_Value_Increase, 10);
    // Three levels of two other upgrades, announced each time. The coin bonus must stay at the 1.1
    // of its passive.
    for (int i = 0; i < 3; ++i) {
        Unit::GlobalUpgradeRules::AddGlobalUpgrade(GolobalUpgrade::Hp_Increase, profile);
        Unit::GlobalUpgradeRules::AddGlobalUpgrade(GolobalUpgrade::Attack_Increase, profile);
        stats.OnAddGlobalUpgrade(profile, upgrades);
    }
    EXPECT_FLOAT_EQ(stats.CoinBonus(), 1.1f);
    Unit::GlobalUpgradeRules::AddGlobalUpgrade(GolobalUpgrade::Reward_Increase, profile);
    Unit::GlobalUpgradeRules::AddGlobalUpgrade(GolobalUpgrade::Reward_Increase, profile);
    // Bonuses are worked out afresh from the profile's levels at each call. After four calls hit
    // points and damage still stand at 100 x 1.3 = 130, and the coin passive is kept.
    stats.OnAddGlobalUpgrade(profile, upgrades);
    // 1 x (1 + 20 / 100) x (1 + 10 / 100).
    EXPECT_FLOAT_EQ(stats.CoinBonus(), 1.2f * 1.1f);
    EXPECT_FLOAT_EQ(stats.MaxHp(), 130.0f);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 130.0f);
}

TEST_F(PlayerStatsTest, UnknownVehicleLeavesAnEmptyBlock) {
    // The table holds only the machine gun vehicle. SetUp had already built valid stats, so the
    // zeros show that a failed SetCar clears the old values instead of leaving them in place.
    EXPECT_FALSE(stats.SetCar(EVehicleType::Lazer_Gun_Vehicle, profile, table, upgrades));
    EXPECT_EQ(stats.MaxHp(), 0.0f);
    EXPECT_EQ(stats.MoveSpeed(), 0.0f);
}

}  // namespace
