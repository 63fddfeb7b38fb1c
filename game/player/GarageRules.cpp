/*
 * Applies the garage's unlock and upgrade rules to a player's profile, with prices and thresholds
 * taken from the content tables. UnlockCar and UpgradeCar make their checks before the first
 * change, so a refusal leaves the profile as it was. Payment goes through AddCoin with a negative
 * amount, which also raises the total that Spend_Coin vehicles wait for. Nothing is saved here:
 * the profile flags its own changes and the caller stores them.
 */
#include "game/player/GarageRules.h"

#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataPlayer.h"
#include "game/player/DataVehicle.h"
#include "game/player/VehicleConfig.h"

namespace Unit {

bool GarageRules::CanUnlock(const Data::VehicleConfig& config, const DataPlayer& profile) {
    switch (config.UnlockType) {
        case EUnlockType::Coin:
            return true;
        case EUnlockType::Kill_Count:
            return profile.totalEnemyKill >= config.ValueUnlock;
        case EUnlockType::Spend_Coin:
            return profile.totalCoinSpend >= config.ValueUnlock;
        case EUnlockType::Level_Reach:
            return profile.maxMapUnlock >= config.ValueUnlock;
        // UnlockCar compares the watched count itself and doesn't ask here for Ads vehicles.
        case EUnlockType::Ads:
            return false;
    }
    return false;
}

std::optional<int> GarageRules::UnlockProgress(const Data::VehicleConfig& config, const DataPlayer& profile) {
    switch (config.UnlockType) {
        case EUnlockType::Coin:
            // The balance is shown as progress although CanUnlock ignores it: 300 coins towards a
            // price of 500 gives "300/500" while CanUnlock is true.
            return profile.currentCoin;
        case EUnlockType::Kill_Count:
            return profile.totalEnemyKill;
        case EUnlockType::Spend_Coin:
            return profile.totalCoinSpend;
        case EUnlockType::Level_Reach:
            return profile.maxMapUnlock;
        case EUnlockType::Ads:
            return std::nullopt;
    }
    return std::nullopt;
}

std::string GarageRules::GetUnlockConditionCount(const Data::VehicleConfig& config,
                                                 const DataPlayer& profile) {
    const std::optional<int> progress = UnlockProgress(config, profile);
    if (!progress) return {};
    // Progress isn't capped at the threshold: 750 kills for a threshold of 500 reads "750/500".
    return std::to_string(*progress) + "/" + std::to_string(config.ValueUnlock);
}

GarageRules::UnlockResult GarageRules::UnlockCar(const Data::VehicleConfig& config, DataPlayer& profile) {
    // Must come before the payment, or a vehicle already owned would be charged again.
    if (profile.IsVehicleUnlocked(config.VehicleType)) return UnlockResult::NotAllowed;
    if (config.UnlockType == EUnlockType::Ads) {
        // Reads the map directly because GetVehicleAds would create a missing entry and ask for a
        // save, even on a refusal.
        const int watched = profile.vehicleAds ? profile.vehicleAds->Get(config.VehicleType, 0) : 0;
        if (watched < config.ValueUnlock) return UnlockResult::NotAllowed;
    } else if (!CanUnlock(config, profile)) {
        return UnlockResult::NotAllowed;
    }
    if (config.UnlockType == EUnlockType::Coin) {
        // CanUnlock lets Coin vehicles through whatever the balance, and AddCoin stops at 0, so
        // without this check a vehicle would go for whatever coins were left.
        if (!profile.CanBuyItem(config.ValueUnlock)) return UnlockResult::NotEnoughCoins;
        profile.AddCoin(-config.ValueUnlock);
    }
    // Unlocked first, then selected, so the current vehicle is always an owned one.
    profile.UnlockVehicle(config.VehicleType);
    profile.SelectVehicle(config.VehicleType);
    return UnlockResult::Unlocked;
}

int GarageRules::SelectedLevel(EVehicleType type, const DataPlayer& profile) {
    // VehicleLevel gives 0 for a locked vehicle, which would make its upgrade price 0; 1 gives the
    // price of the first upgrade.
    return profile.IsVehicleUnlocked(type) ? profile.VehicleLevel(type) : 1;
}

int GarageRules::GetUpgradeCost(EVehicleType type, const DataPlayer& profile,
                                const Data::DataGlobalUpgrade& upgrades) {
    return SelectedLevel(type, profile) * upgrades.CarCostMultiple;
}

bool GarageRules::CanUpgradeByCoin(EVehicleType type, const DataPlayer& profile,
                                   const Data::DataGlobalUpgrade& upgrades) {
    return profile.CanBuyItem(GetUpgradeCost(type, profile, upgrades));
}

GarageRules::UpgradeResult GarageRules::UpgradeCar(const Data::VehicleConfig& config, DataPlayer& profile,
                                                   const Data::DataGlobalUpgrade& upgrades, bool ads) {
    if (!profile.IsVehicleUnlocked(config.VehicleType)) return UpgradeResult::NotUnlocked;
    if (!ads) {
        // The price follows the level before the raise, so it is taken ahead of UpgradeVehicle: at
        // level 3 with a multiple of 200 it is 600, not 800.
        const int cost = GetUpgradeCost(config.VehicleType, profile, upgrades);
        if (!profile.CanBuyItem(cost)) return UpgradeResult::NotEnoughCoins;
        profile.AddCoin(-cost);
    }
    profile.UpgradeVehicle(config.VehicleType);
    return UpgradeResult::Upgraded;
}

float GarageRules::GetHpUpgradeValue(const Data::VehicleConfig& config, const DataPlayer& profile,
                                     const Data::DataGlobalUpgrade& upgrades) {
    const int p = upgrades.CarValueIncreasePerLevel;
    // Takes the share of the current value that a raise of p percent added: with p = 10 and 220
    // hp, 220 / 110 x 10 = 20, the step up from 200. The casts keep the arithmetic in floats.
    return config.GetCarHp(profile, upgrades) / static_cast<float>(p + 100) * static_cast<float>(p);
}

float GarageRules::GetDamageUpgradeValue(const Data::VehicleConfig& config, const DataPlayer& profile,
                                         const Data::DataGlobalUpgrade& upgrades) {
    const int p = upgrades.CarValueIncreasePerLevel;
    return config.GetCarDamage(profile, upgrades) / static_cast<float>(p + 100) * static_cast<float>(p);
}

bool GarageRules::CheckNotiAds(const Data::DataVehicle& vehicles, DataPlayer& profile) {
    bool waiting = false;
    for (const auto& [type, config] : vehicles.VehicleDict) {
        if (config.UnlockType != EUnlockType::Ads) continue;
        // The loop goes on after the first waiting vehicle, so every Ads vehicle of the table gets
        // its count entry; stopping early would leave later ones without.
        if (profile.GetVehicleAds(type) < config.ValueUnlock) waiting = true;
    }
    return waiting;
}

int GarageRules::WrapIndex(int index, int count) {
    // Guards the remainder below against division by zero; for an empty list the 0 returned is not
    // a valid index.
    if (count <= 0) return 0;
    const int r = index % count;
    // In C++ the remainder takes the sign of the index: stepping back from 0 among 5 gives -1,
    // which becomes 4, while 5 wraps to 0.
    return r < 0 ? r + count : r;
}

}  // namespace Unit
