/*
 * Checks the price and experience formulas of DataGlobalUpgrade with its default values, then the
 * rules that apply them to a profile. GlobalUpgradeRules takes the level of the chosen kind from
 * the DataPlayer and prices the next level from it; buying takes the coins and raises that level.
 * When coins are short, buying changes nothing and answers that an advertisement is needed.
 * AddGlobalUpgrade is the step that then gives the level without charge.
 */
#include <gtest/gtest.h>

#include "tests/support/PlayerTestSupport.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataPlayer.h"
#include "game/player/GlobalUpgradeRules.h"

namespace {

using PlayerTest::Utc;
using Unit::DataPlayer;
using Unit::GlobalUpgradeRules;

TEST(DataGlobalUpgrade, PricesWithTheInitialValues) {
    const Data::DataGlobalUpgrade gu;
    EXPECT_EQ(gu.GetGlobalUpgradeCost(0), 1000);
    EXPECT_EQ(gu.GetGlobalUpgradeCost(1), 2000);
    // Global levels start at 0, so the price is (level + 1) x 1000, while vehicles start at level
    // 1 and cost level x 2000.
    EXPECT_EQ(gu.GetGlobalUpgradeCost(2), 3000);
    EXPECT_EQ(gu.GetCarUpgradeCost(1), 2000);
    EXPECT_EQ(gu.GetCarUpgradeCost(4), 8000);
}

TEST(DataGlobalUpgrade, ExperienceCurveStepsUpEveryTenLevels) {
    const Data::DataGlobalUpgrade gu;
    EXPECT_FLOAT_EQ(gu.GetNextLevelExp(0, 1), 10.0f);
    // Level 11 is the first of the second group of ten: ceil(11 / 10) x 10 = 20 on top of 100.
    EXPECT_FLOAT_EQ(gu.GetNextLevelExp(100, 11), 120.0f);
    // E(L) = E(L - 1) + ceil(L / 10) x 10, from E(0) = 0.
    float e = 0;
    std::vector<float> curve;
    for (int level = 1; level <= 22; ++level) {
        e = gu.GetNextLevelExp(e, level);
        curve.push_back(e);
    }
    // The entry at index i is the total for level i + 1, so index 9 is level 10 and index 10 is
    // the first with a step of 20.
    EXPECT_FLOAT_EQ(curve[0], 10.0f);
    EXPECT_FLOAT_EQ(curve[9], 100.0f);
    EXPECT_FLOAT_EQ(curve[10], 120.0f);
    EXPECT_FLOAT_EQ(curve[19], 300.0f);
    EXPECT_FLOAT_EQ(curve[20], 330.0f);
    EXPECT_FLOAT_EQ(curve[21], 360.0f);
    EXPECT_FLOAT_EQ(gu.GetNextLevelExp(5, 0), 5.0f);
}

class GlobalUpgradeRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = DataPlayer::NewProfile(Utc(2024, 3, 10, 12));
        profile.ClearNeedsSave();
    }

    Data::DataGlobalUpgrade gu;
    DataPlayer profile;
};

TEST_F(GlobalUpgradeRulesTest, NewProfileStartsAtZeroWithThousandCoinUpgrades) {
    for (GolobalUpgrade t : Utils::EnumValues<GolobalUpgrade>()) {
        EXPECT_EQ(GlobalUpgradeRules::Level(t, profile), 0);
        EXPECT_EQ(GlobalUpgradeRules::GetGlobalUpgradeCost(t, profile, gu), 1000);
        EXPECT_EQ(GlobalUpgradeRules::GetGlobalUpgradeValue(t, profile, gu), 0);
    }
    // This value is not one of the kinds. Its price of 0 does not mean free: buying it returns
    // Invalid, and nothing asks for a save.
    const auto outside = static_cast<GolobalUpgrade>(3);
    EXPECT_EQ(GlobalUpgradeRules::GetGlobalUpgradeCost(outside, profile, gu), 0);
    EXPECT_EQ(GlobalUpgradeRules::GetGlobalUpgradeValue(outside, profile, gu), 0);
    EXPECT_FALSE(GlobalUpgradeRules::AddGlobalUpgrade(outside, profile));
    EXPECT_EQ(GlobalUpgradeRules::BuyGlobalUpgrade(outside, profile, gu),
              GlobalUpgradeRules::BuyResult::Invalid);
    EXPECT_FALSE(profile.NeedsSave());
}

TEST_F(GlobalUpgradeRulesTest, BuyingPaysTheLevelPriceOrFallsBackToAnAdvertisement) {
    profile.AddCoin(999);
    EXPECT_EQ(GlobalUpgradeRules::BuyGlobalUpgrade(GolobalUpgrade::Attack_Increase, profile, gu),
              GlobalUpgradeRules::BuyResult::NeedsAd);
    EXPECT_EQ(profile.currentCoin, 999);
    EXPECT_EQ(profile.GlobalAttackIncreaseLevel, 0);

    // The advertisement's reward is the level, free of charge.
    EXPECT_TRUE(GlobalUpgradeRules::AddGlobalUpgrade(GolobalUpgrade::Attack_Increase, profile));
    EXPECT_EQ(profile.currentCoin, 999);
    EXPECT_EQ(GlobalUpgradeRules::GetGlobalUpgradeCost(GolobalUpgrade::Attack_Increase, profile, gu), 2000);

    profile.AddCoin(2001);
    EXPECT_EQ(GlobalUpgradeRules::BuyGlobalUpgrade(GolobalUpgrade::Attack_Increase, profile, gu),
              GlobalUpgradeRules::BuyResult::Bought);
    EXPECT_EQ(profile.GlobalAttackIncreaseLevel, 2);
    // 999 + 2001 = 3000, less 2000 for the step from level 1 to 2, leaves the 1000 that the first
    // Reward_Increase level costs below.
    EXPECT_EQ(profile.currentCoin, 1000);
    EXPECT_EQ(profile.totalCoinSpend, 2000);
    EXPECT_EQ(GlobalUpgradeRules::GetGlobalUpgradeValue(GolobalUpgrade::Attack_Increase, profile, gu), 20);

    // Each kind moves its own level only.
    EXPECT_EQ(GlobalUpgradeRules::BuyGlobalUpgrade(GolobalUpgrade::Reward_Increase, profile, gu),
              GlobalUpgradeRules::BuyResult::Bought);
    EXPECT_EQ(profile.GlobalRewardIncreaseLevel, 1);
    EXPECT_EQ(profile.GlobalHpIncreaseLevel, 0);
    EXPECT_EQ(profile.currentCoin, 0);
}

}  // namespace
