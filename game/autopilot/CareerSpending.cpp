/*
 * Turns a profile's coins into upgrades, one purchase at a time. Next only reads the profile: it
 * prices the candidates and returns the cheapest if the coins cover it. Spend carries that choice
 * out through the purchase rules, which change the profile, and then asks Next again, so every
 * choice is made on the levels and coins the previous purchase left.
 */
#include "game/autopilot/CareerSpending.h"

#include "engine/core/Log.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataPlayer.h"
#include "game/player/DataVehicle.h"
#include "game/player/GarageRules.h"
#include "game/player/GlobalUpgradeRules.h"

namespace Game {

std::optional<CareerSpending::Purchase> CareerSpending::Next(const Unit::DataPlayer& profile,
                                                             const Data::DataGlobalUpgrade& upgrades) {
    // The order of this list settles ties, because the search below replaces its pick only for a
    // strictly lower cost: with costs 100, 80 and 80 the hit-point talent wins over the vehicle.
    const Purchase candidates[] = {
        {Item::Attack_Talent,
         Unit::GlobalUpgradeRules::GetGlobalUpgradeCost(GolobalUpgrade::Attack_Increase, profile, upgrades)},
        {Item::Hp_Talent,
         Unit::GlobalUpgradeRules::GetGlobalUpgradeCost(GolobalUpgrade::Hp_Increase, profile, upgrades)},
        {Item::Vehicle_Level, Unit::GarageRules::GetUpgradeCost(profile.currentVehicle, profile, upgrades)},
    };
    const Purchase* cheapest = &candidates[0];
    for (const Purchase& p : candidates)
        if (p.cost < cheapest->cost) cheapest = &p;
    // Testing the cheapest alone is enough for the coins, since the others cost at least as much.
    // A cost of zero or less also gives nothing.
    if (cheapest->cost <= 0 || !profile.CanBuyItem(cheapest->cost)) return std::nullopt;
    return *cheapest;
}

std::vector<CareerSpending::Purchase> CareerSpending::Spend(Unit::DataPlayer& profile,
                                                            const Data::DataGlobalUpgrade& upgrades,
                                                            const Data::DataVehicle& vehicles) {
    std::vector<Purchase> bought;
    while (std::optional<Purchase> next = Next(profile, upgrades)) {
        bool done = false;
        switch (next->item) {
            case Item::Attack_Talent:
                done = Unit::GlobalUpgradeRules::BuyGlobalUpgrade(GolobalUpgrade::Attack_Increase, profile,
                                                                  upgrades) ==
                       Unit::GlobalUpgradeRules::BuyResult::Bought;
                break;
            case Item::Hp_Talent:
                done = Unit::GlobalUpgradeRules::BuyGlobalUpgrade(GolobalUpgrade::Hp_Increase, profile,
                                                                  upgrades) ==
                       Unit::GlobalUpgradeRules::BuyResult::Bought;
                break;
            case Item::Vehicle_Level:
                // A vehicle missing from the table leaves done false, so the spending ends below.
                if (const Data::VehicleConfig* config = vehicles.Find(profile.currentVehicle))
                    done = Unit::GarageRules::UpgradeCar(*config, profile, upgrades, false) ==
                           Unit::GarageRules::UpgradeResult::Upgraded;
                break;
        }
        // A rule that refuses what the cheapest choice promised would loop for ever: stop spending.
        if (!done) {
            Engine::Log::Warn("career: buying {} for {} coins was refused; the coins are kept",
                              Name(next->item), next->cost);
            break;
        }
        // Recorded only once the rule has confirmed it, with the price Next saw before the
        // purchase.
        bought.push_back(*next);
    }
    return bought;
}

// Career prints these names in its text and its JSON, so renaming one changes both outputs.
std::string CareerSpending::Name(Item item) {
    switch (item) {
        case Item::Attack_Talent:
            return "attack_talent";
        case Item::Hp_Talent:
            return "hp_talent";
        case Item::Vehicle_Level:
            return "vehicle_level";
    }
    return "";
}

}  // namespace Game
