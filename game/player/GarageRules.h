#pragma once

#include <optional>
#include <string>

#include "game/common/Enums.h"

namespace Data {
struct DataGlobalUpgrade;
struct DataVehicle;
struct VehicleConfig;
}  // namespace Data

namespace Unit {

class DataPlayer;

// The garage's rules on the profile: unlock conditions, upgrade prices and gains. The vehicle garage
// (CarController) applies them for the vehicle on show and then does what belongs to the scene: rebuild the
// stat block, announce the coin change, show the notice, play the sound, save.
class GarageRules {
public:
    GarageRules() = delete;

    enum class UnlockResult { Unlocked, NotEnoughCoins, NotAllowed };
    enum class UpgradeResult { Upgraded, NotEnoughCoins, NotUnlocked };

    // Coin: always (the price is charged on unlocking); Kill_Count, Spend_Coin, Level_Reach: the counter has
    // reached ValueUnlock; Ads: never (the screen counts advertisements and offers the unlock itself).
    static bool CanUnlock(const Data::VehicleConfig& config, const DataPlayer& profile);
    // The counter that the unlock rule watches; nothing for Ads.
    static std::optional<int> UnlockProgress(const Data::VehicleConfig& config, const DataPlayer& profile);
    // "progress/threshold" such as "499/500"; empty for Ads.
    static std::string GetUnlockConditionCount(const Data::VehicleConfig& config, const DataPlayer& profile);

    // Unlocks the vehicle and makes it the one in use. A Coin vehicle is paid first; without the coins
    // nothing changes. Refused (no change) when the vehicle is already unlocked or its rule does not allow
    // it yet (an Ads vehicle needs ValueUnlock watched advertisements).
    static UnlockResult UnlockCar(const Data::VehicleConfig& config, DataPlayer& profile);

    // The upgrade level, or 1 for a vehicle not unlocked.
    static int SelectedLevel(EVehicleType type, const DataPlayer& profile);
    // SelectedLevel x CarCostMultiple.
    static int GetUpgradeCost(EVehicleType type, const DataPlayer& profile,
                              const Data::DataGlobalUpgrade& upgrades);
    static bool CanUpgradeByCoin(EVehicleType type, const DataPlayer& profile,
                                 const Data::DataGlobalUpgrade& upgrades);
    // Raises the level by one; paid in coins unless `ads` (the advertisement's free upgrade). Refused (no
    // change) without the coins or for a vehicle not unlocked.
    static UpgradeResult UpgradeCar(const Data::VehicleConfig& config, DataPlayer& profile,
                                    const Data::DataGlobalUpgrade& upgrades, bool ads);
    // What the latest upgrade added: value / (p + 100) x p with p = CarValueIncreasePerLevel.
    static float GetHpUpgradeValue(const Data::VehicleConfig& config, const DataPlayer& profile,
                                   const Data::DataGlobalUpgrade& upgrades);
    static float GetDamageUpgradeValue(const Data::VehicleConfig& config, const DataPlayer& profile,
                                       const Data::DataGlobalUpgrade& upgrades);

    // True while some Ads vehicle of the table has fewer watched advertisements than it needs. Reading a
    // count creates its entry at 0 (which asks for a save).
    static bool CheckNotiAds(const Data::DataVehicle& vehicles, DataPlayer& profile);

    // The carousel's step: `index` wrapped into 0 ... count - 1.
    static int WrapIndex(int index, int count);
};

}  // namespace Unit
