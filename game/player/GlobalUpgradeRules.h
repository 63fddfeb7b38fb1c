#pragma once

#include "game/common/Enums.h"

namespace Data {
struct DataGlobalUpgrade;
}

namespace Unit {

class DataPlayer;

// The global upgrades (talents) on the profile. The player unit wraps them with what belongs to the scene:
// the upgrade sound, re-applying the stat block (PlayerStats::OnAddGlobalUpgrade), saving, and the events
// "ON_ADD_GLOBAL_UPGRADE" and "ON_COINS_CHANGE".
class GlobalUpgradeRules {
public:
    GlobalUpgradeRules() = delete;

    enum class BuyResult { Bought, NeedsAd, Invalid };

    // The level stored in the profile; 0 for a value outside the three kinds.
    static int Level(GolobalUpgrade t, const DataPlayer& profile);
    // Price of the next level; 0 for a value outside the three kinds.
    static int GetGlobalUpgradeCost(GolobalUpgrade t, const DataPlayer& profile,
                                    const Data::DataGlobalUpgrade& upgrades);
    // Current bonus in percent (GUValueIncreasePerLevel x level); 0 outside the three kinds.
    static int GetGlobalUpgradeValue(GolobalUpgrade t, const DataPlayer& profile,
                                     const Data::DataGlobalUpgrade& upgrades);
    // One more level, free of charge (the reward of the talent advertisement). False outside the three kinds.
    static bool AddGlobalUpgrade(GolobalUpgrade t, DataPlayer& profile);
    // The home screen's purchase: with enough coins, one more level and the price paid; otherwise nothing
    // changes and the upgrade has to come through a rewarded advertisement.
    static BuyResult BuyGlobalUpgrade(GolobalUpgrade t, DataPlayer& profile,
                                      const Data::DataGlobalUpgrade& upgrades);
};

}  // namespace Unit
