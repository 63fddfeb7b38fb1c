#pragma once
// What a thrifty player buys between two runs of a career, with the home screen's and the garage's own rules
// of purchase (GlobalUpgradeRules, GarageRules): never an advertisement, never the reward talent, never a new
// vehicle; only the vehicle in use gets stronger.
#include <optional>
#include <string>
#include <vector>

namespace Data {
struct DataGlobalUpgrade;
struct DataVehicle;
}  // namespace Data
namespace Unit {
class DataPlayer;
}

namespace Game {

class CareerSpending {
public:
    CareerSpending() = delete;

    enum class Item { Attack_Talent, Hp_Talent, Vehicle_Level };

    struct Purchase {
        Item item = Item::Attack_Talent;
        int cost = 0;
    };

    // The rule: of the attack talent, the hit-point talent and the next level of the vehicle in use, the
    // cheapest one, ties going to the attack talent, then the hit-point talent, then the vehicle; bought as
    // long as the coins pay for it. Nothing when the cheapest one is more than the coins.
    static std::optional<Purchase> Next(const Unit::DataPlayer& profile,
                                        const Data::DataGlobalUpgrade& upgrades);

    // Buys by the rule until the coins run short; what was bought, in order. Every purchase goes through
    // the game's rules, which take the price from the coins.
    static std::vector<Purchase> Spend(Unit::DataPlayer& profile, const Data::DataGlobalUpgrade& upgrades,
                                       const Data::DataVehicle& vehicles);

    static std::string Name(Item item);
};

}  // namespace Game
