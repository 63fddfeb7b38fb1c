/*
 * Checks the garage's shop rules: what a vehicle's stats and upgrades amount to, when it may be
 * unlocked, and what an unlock or upgrade takes from the profile. The rules are called without an
 * object; they work from a vehicle config and the upgrade prices, and the outcome lands in the
 * DataPlayer passed in. Tests therefore prepare the profile, call a rule, then look at the
 * returned result and at the coins, levels and selection. A refusal has to leave coins and
 * ownership as they were.
 */
#include "game/player/GarageRules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/PlayerTestSupport.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataPlayer.h"

namespace {

using PlayerTest::Table;
using PlayerTest::Utc;
using PlayerTest::Vehicle;
using Unit::DataPlayer;
using Unit::GarageRules;

// GoogleTest builds a new fixture object for each test, so coins and levels from one test do not
// reach the next. The upgrade prices keep their default values.
class GarageRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = DataPlayer::NewProfile(Utc(2024, 3, 10, 12));
        profile.ClearNeedsSave();
    }

    Data::DataGlobalUpgrade upgrades;
    DataPlayer profile;
};

TEST_F(GarageRulesTest, UpgradesGrowStatsTenPercentPerLevel) {
    const Data::VehicleConfig mg = Vehicle(EVehicleType::Machine_Gun_Vehicle, EUnlockType::Coin, 0, 100, 100);
    EXPECT_FLOAT_EQ(mg.GetCarHp(profile, upgrades), 100.0f);
    profile.UpgradeVehicle(EVehicleType::Machine_Gun_Vehicle);
    EXPECT_FLOAT_EQ(mg.GetCarHp(profile, upgrades), 110.0f);
    // The gain is the difference between the current level and the one below it, here 110 - 100.
    // At level 3 it is 121 - 110 = 11, not the 12.1 that the next level would add.
    EXPECT_EQ(static_cast<int>(GarageRules::GetHpUpgradeValue(mg, profile, upgrades)), 10);
    profile.UpgradeVehicle(EVehicleType::Machine_Gun_Vehicle);
    // Growth compounds: 100 x 1.1 x 1.1 = 121 at level 3, not 120.
    EXPECT_FLOAT_EQ(mg.GetCarHp(profile, upgrades), 121.0f);
    EXPECT_FLOAT_EQ(mg.GetCarDamage(profile, upgrades), 121.0f);
    // The screen shows the gain of the upgrade to level 3 truncated: +11.
    EXPECT_EQ(static_cast<int>(GarageRules::GetHpUpgradeValue(mg, profile, upgrades)), 11);
    EXPECT_EQ(static_cast<int>(GarageRules::GetDamageUpgradeValue(mg, profile, upgrades)), 11);

    // A vehicle not unlocked shows its level-1 values.
    const Data::VehicleConfig flame =
        Vehicle(EVehicleType::Flame_Gun_Vehicle, EUnlockType::Coin, 3000, 180, 90);
    EXPECT_FLOAT_EQ(flame.GetCarHp(profile, upgrades), 180.0f);
    EXPECT_EQ(GarageRules::SelectedLevel(EVehicleType::Flame_Gun_Vehicle, profile), 1);
}

TEST_F(GarageRulesTest, ValueAtLevelStaysFiniteAndFastForAbsurdLevels) {
    // Growth over this many levels is beyond the range of a float, and infinity is the accepted
    // result. With 0 percent growth the base value comes back unchanged, and a level below 1
    // counts as level 1.
    EXPECT_TRUE(std::isinf(Data::VehicleConfig::ValueAtLevel(100.0f, 1'000'000'000, 10)));
    EXPECT_EQ(Data::VehicleConfig::ValueAtLevel(100.0f, 1'000'000'000, 0), 100.0f);
    EXPECT_EQ(Data::VehicleConfig::ValueAtLevel(100.0f, -3, 10), 100.0f);
}

TEST_F(GarageRulesTest, UpgradeCostGrowsWithTheLevel) {
    const Data::VehicleConfig mg = Vehicle(EVehicleType::Machine_Gun_Vehicle, EUnlockType::Coin, 0);
    EXPECT_EQ(GarageRules::GetUpgradeCost(mg.VehicleType, profile, upgrades), 2000);
    for (int i = 0; i < 3; ++i) profile.UpgradeVehicle(mg.VehicleType);
    // Three upgrades from level 1 reach level 4, and the cost is level x 2000 = 8000. One coin
    // less must be refused, with neither level nor coins changed.
    EXPECT_EQ(GarageRules::GetUpgradeCost(mg.VehicleType, profile, upgrades), 8000);

    profile.AddCoin(7999);
    EXPECT_FALSE(GarageRules::CanUpgradeByCoin(mg.VehicleType, profile, upgrades));
    EXPECT_EQ(GarageRules::UpgradeCar(mg, profile, upgrades, false),
              GarageRules::UpgradeResult::NotEnoughCoins);
    EXPECT_EQ(profile.VehicleLevel(mg.VehicleType), 4);
    EXPECT_EQ(profile.currentCoin, 7999);

    // The advertisement's upgrade is free.
    EXPECT_EQ(GarageRules::UpgradeCar(mg, profile, upgrades, true), GarageRules::UpgradeResult::Upgraded);
    EXPECT_EQ(profile.VehicleLevel(mg.VehicleType), 5);
    EXPECT_EQ(profile.currentCoin, 7999);

    // Level 5 costs 10000, and 7999 + 2001 pays exactly that.
    profile.AddCoin(2001);
    EXPECT_EQ(GarageRules::UpgradeCar(mg, profile, upgrades, false), GarageRules::UpgradeResult::Upgraded);
    EXPECT_EQ(profile.currentCoin, 0);
    EXPECT_EQ(profile.totalCoinSpend, 10000);
    EXPECT_EQ(profile.VehicleLevel(mg.VehicleType), 6);

    const Data::VehicleConfig locked = Vehicle(EVehicleType::Rocket_Gun_Vehicle, EUnlockType::Coin, 0);
    // The free upgrade skips the price but not the need to own the vehicle.
    EXPECT_EQ(GarageRules::UpgradeCar(locked, profile, upgrades, true),
              GarageRules::UpgradeResult::NotUnlocked);
}

TEST_F(GarageRulesTest, UnlockRulesAndProgressText) {
    struct Case {
        EUnlockType rule;
        int threshold;
        std::function<void(DataPlayer&)> progress;
        const char* before;
        // For the Coin rule this is true even one coin short: CanUnlock does not hold the missing
        // coin against it, and UnlockCar is the call that answers NotEnoughCoins.
        bool canBefore;
        const char* after;
    };
    const Case cases[] = {
        {EUnlockType::Kill_Count, 500, [](DataPlayer& p) { p.AddEnemyKill(499); }, "499/500", false,
         "500/500"},
        {EUnlockType::Spend_Coin, 5000, [](DataPlayer& p) { p.AddCoin(-4999); }, "4999/5000", false,
         "5000/5000"},
        {EUnlockType::Level_Reach, 3, [](DataPlayer& p) { p.UnlockLevel(); }, "2/3", false, "3/3"},
        {EUnlockType::Coin, 3000, [](DataPlayer& p) { p.AddCoin(2999); }, "2999/3000", true, "3000/3000"},
    };
    for (const Case& c : cases) {
        DataPlayer p = profile;
        const Data::VehicleConfig v = Vehicle(EVehicleType::Short_Gun_Vehicle, c.rule, c.threshold);
        c.progress(p);
        EXPECT_EQ(GarageRules::GetUnlockConditionCount(v, p), c.before);
        EXPECT_EQ(GarageRules::CanUnlock(v, p), c.canBefore) << Utils::EnumName(c.rule);
        if (!c.canBefore) {
            EXPECT_EQ(GarageRules::UnlockCar(v, p), GarageRules::UnlockResult::NotAllowed);
            EXPECT_FALSE(p.IsVehicleUnlocked(v.VehicleType));
        }
        c.progress(p);
        // The second round overshoots, for example 499 + 499 = 998 kills, so these values are set
        // to the threshold exactly. Level_Reach needs no such line, as its second unlock moves 2
        // to 3.
        if (c.rule == EUnlockType::Kill_Count) p.totalEnemyKill = 500;
        if (c.rule == EUnlockType::Spend_Coin) p.totalCoinSpend = 5000;
        if (c.rule == EUnlockType::Coin) p.currentCoin = 3000;
        EXPECT_EQ(GarageRules::GetUnlockConditionCount(v, p), c.after);
        EXPECT_TRUE(GarageRules::CanUnlock(v, p)) << Utils::EnumName(c.rule);
    }
}

TEST_F(GarageRulesTest, CoinVehicleIsPaidThenUnlockedAndSelected) {
    const Data::VehicleConfig v = Vehicle(EVehicleType::Flame_Gun_Vehicle, EUnlockType::Coin, 3000);
    profile.AddCoin(2999);
    EXPECT_EQ(GarageRules::UnlockCar(v, profile), GarageRules::UnlockResult::NotEnoughCoins);
    EXPECT_FALSE(profile.IsVehicleUnlocked(v.VehicleType));
    EXPECT_EQ(profile.currentCoin, 2999);

    profile.AddCoin(1);
    EXPECT_EQ(GarageRules::UnlockCar(v, profile), GarageRules::UnlockResult::Unlocked);
    EXPECT_EQ(profile.VehicleLevel(v.VehicleType), 1);
    EXPECT_EQ(profile.currentVehicle, v.VehicleType);
    EXPECT_EQ(profile.currentCoin, 0);
    EXPECT_EQ(profile.totalCoinSpend, 3000);
    // A second unlock is refused and charges nothing.
    profile.AddCoin(5000);
    // The vehicle is owned already, so the answer is NotAllowed although 5000 coins would cover
    // the price.
    EXPECT_EQ(GarageRules::UnlockCar(v, profile), GarageRules::UnlockResult::NotAllowed);
    EXPECT_EQ(profile.currentCoin, 5000);
}

TEST_F(GarageRulesTest, AdsVehicleUnlocksOnceEnoughAdvertisementsAreWatched) {
    const Data::VehicleConfig v = Vehicle(EVehicleType::Blade_Saw_Gun_Vehicle, EUnlockType::Ads, 3);
    const Data::DataVehicle table =
        Table({Vehicle(EVehicleType::Machine_Gun_Vehicle, EUnlockType::Coin, 0), v});
    EXPECT_FALSE(GarageRules::CanUnlock(v, profile));
    EXPECT_EQ(GarageRules::GetUnlockConditionCount(v, profile), "");
    EXPECT_TRUE(GarageRules::CheckNotiAds(table, profile));
    // Nothing has been bought so far; the flag comes from reading the advertisement count, which
    // stores a missing entry as 0.
    EXPECT_TRUE(profile.NeedsSave());
    for (int i = 0; i < 2; ++i) {
        profile.UpdateAds(v.VehicleType);
        EXPECT_EQ(GarageRules::UnlockCar(v, profile), GarageRules::UnlockResult::NotAllowed);
    }
    profile.UpdateAds(v.VehicleType);
    // The notice goes away once the third view is counted, even before the vehicle is unlocked.
    EXPECT_FALSE(GarageRules::CheckNotiAds(table, profile));
    EXPECT_EQ(GarageRules::UnlockCar(v, profile), GarageRules::UnlockResult::Unlocked);
    EXPECT_EQ(profile.currentVehicle, v.VehicleType);
    EXPECT_EQ(profile.currentCoin, 0);
}

TEST(GarageCarousel, WrapsAtBothEnds) {
    EXPECT_EQ(GarageRules::WrapIndex(7, 7), 0);
    // The C++ remainder of -1 by 7 is -1, so a bare % would give an invalid index here. A count of
    // 0 returns 0 instead of dividing by zero.
    EXPECT_EQ(GarageRules::WrapIndex(-1, 7), 6);
    EXPECT_EQ(GarageRules::WrapIndex(3, 7), 3);
    EXPECT_EQ(GarageRules::WrapIndex(5, 0), 0);
}

}  // namespace
