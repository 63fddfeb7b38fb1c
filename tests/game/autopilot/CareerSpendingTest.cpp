#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autopilot/CareerSpending.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataPlayer.h"
#include "game/player/DataVehicle.h"
#include "tests/support/TestGame.h"

using Game::CareerSpending;
using Item = Game::CareerSpending::Item;

namespace {

Unit::DataPlayer Profile(int coins, int attack, int hp, int vehicleLevel) {
    Unit::DataPlayer p = Unit::DataPlayer::NewProfile(
        *Utils::DateTime::FromParts(2026, 1, 1, 0, 0, 0, 0, Utils::DateTimeKind::Utc));
    p.currentCoin = coins;
    p.GlobalAttackIncreaseLevel = attack;
    p.GlobalHpIncreaseLevel = hp;
    while (p.VehicleLevel(p.currentVehicle) < vehicleLevel) p.UpgradeVehicle(p.currentVehicle);
    return p;
}

}  // namespace

TEST(CareerSpending, BuysTheCheapestOfTheTwoTalentsAndTheVehicleUntilTheCoinsRunShort) {
    // Prices with the shipped numbers: talent level n -> n + 1 costs 1000 (n + 1), vehicle level L -> L + 1
    // costs 2000 L. Ties go to attack, then hit points, then the vehicle.
    const Data::DataGlobalUpgrade& upgrades = TestSupport::ShippedContent().upgrades;
    const Data::DataVehicle& vehicles = TestSupport::ShippedContent().vehicles;
    ASSERT_EQ(upgrades.GUCostMultiple, 1000);
    ASSERT_EQ(upgrades.CarCostMultiple, 2000);
    struct Case {
        int coins, attack, hp, vehicle;
        std::vector<Item> bought;
        int left;
    };
    const Case cases[] = {
        {999, 0, 0, 1, {}, 999},
        {1000, 0, 0, 1, {Item::Attack_Talent}, 0},
        {2500, 0, 0, 1, {Item::Attack_Talent, Item::Hp_Talent}, 500},
        // After both second levels the vehicle (2000) is cheaper than a third talent level (3000).
        {8000,
         0,
         0,
         1,
         {Item::Attack_Talent, Item::Hp_Talent, Item::Attack_Talent, Item::Hp_Talent, Item::Vehicle_Level},
         0},
        // The attack talent is the cheapest at 3000; then every choice costs 4000.
        {3500, 2, 3, 2, {Item::Attack_Talent}, 500},
        {3999, 3, 3, 2, {}, 3999},
        {4000, 4, 4, 2, {Item::Vehicle_Level}, 0},
    };
    for (const Case& c : cases) {
        Unit::DataPlayer p = Profile(c.coins, c.attack, c.hp, c.vehicle);
        const int spentBefore = p.totalCoinSpend;
        const std::vector<CareerSpending::Purchase> bought = CareerSpending::Spend(p, upgrades, vehicles);
        std::vector<Item> items;
        int paid = 0;
        for (const CareerSpending::Purchase& b : bought) {
            items.push_back(b.item);
            paid += b.cost;
        }
        const std::string label = std::to_string(c.coins) + " coins";
        EXPECT_EQ(items, c.bought) << label;
        EXPECT_EQ(p.currentCoin, c.left) << label;
        // Never more than was owned: the balance never went below zero along the way.
        EXPECT_EQ(paid, c.coins - c.left) << label;
        EXPECT_EQ(p.totalCoinSpend - spentBefore, paid) << label;
        int attack = c.attack, hp = c.hp, vehicle = c.vehicle;
        for (Item i : items) (i == Item::Attack_Talent ? attack : i == Item::Hp_Talent ? hp : vehicle) += 1;
        EXPECT_EQ(p.GlobalAttackIncreaseLevel, attack) << label;
        EXPECT_EQ(p.GlobalHpIncreaseLevel, hp) << label;
        EXPECT_EQ(p.VehicleLevel(p.currentVehicle), vehicle) << label;
        EXPECT_EQ(p.GlobalRewardIncreaseLevel, 0) << label;
    }
}

TEST(CareerSpending, ARefusedPurchaseStopsTheSpendingAndKeepsTheCoins) {
    // A vehicle in use that the garage does not know cannot be upgraded: the coins stay.
    const Data::DataGlobalUpgrade& upgrades = TestSupport::ShippedContent().upgrades;
    Unit::DataPlayer p = Profile(10000, 5, 5, 1);
    const Data::DataVehicle none;
    EXPECT_TRUE(CareerSpending::Spend(p, upgrades, none).empty());
    EXPECT_EQ(p.currentCoin, 10000);
    EXPECT_EQ(p.VehicleLevel(p.currentVehicle), 1);
}
