/*
 * Reads, prices and raises the three global upgrade levels kept in a DataPlayer. A cost or value
 * query checks the kind, looks up its level through Level, then applies the upgrade table. A
 * purchase adds payment to the same steps. Nothing is held here: each call works on the profile it
 * is given, and saving is left to the caller. A new kind needs a case in both switches.
 */
#include "game/player/GlobalUpgradeRules.h"

#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataPlayer.h"

namespace Unit {
namespace {

bool IsKind(GolobalUpgrade t) {
    return Utils::IsEnumValue<GolobalUpgrade>(static_cast<std::int64_t>(t));
}

}  // namespace

int GlobalUpgradeRules::Level(GolobalUpgrade t, const DataPlayer& profile) {
    switch (t) {
        case GolobalUpgrade::Hp_Increase:
            return profile.GlobalHpIncreaseLevel;
        case GolobalUpgrade::Attack_Increase:
            return profile.GlobalAttackIncreaseLevel;
        case GolobalUpgrade::Reward_Increase:
            return profile.GlobalRewardIncreaseLevel;
    }
    return 0;
}

int GlobalUpgradeRules::GetGlobalUpgradeCost(GolobalUpgrade t, const DataPlayer& profile,
                                             const Data::DataGlobalUpgrade& upgrades) {
    // Level answers 0 for an unknown kind, so without this check such a value would be priced like
    // an upgrade at level 0.
    if (!IsKind(t)) return 0;
    return upgrades.GetGlobalUpgradeCost(Level(t, profile));
}

int GlobalUpgradeRules::GetGlobalUpgradeValue(GolobalUpgrade t, const DataPlayer& profile,
                                              const Data::DataGlobalUpgrade& upgrades) {
    if (!IsKind(t)) return 0;
    // With 5 per level, level 3 gives 15 and level 0 gives no bonus.
    return upgrades.GUValueIncreasePerLevel * Level(t, profile);
}

bool GlobalUpgradeRules::AddGlobalUpgrade(GolobalUpgrade t, DataPlayer& profile) {
    switch (t) {
        case GolobalUpgrade::Hp_Increase:
            profile.AddHpUpgrade();
            return true;
        case GolobalUpgrade::Attack_Increase:
            profile.AddAttackUpgrade();
            return true;
        case GolobalUpgrade::Reward_Increase:
            profile.AddRewardUpgrade();
            return true;
    }
    return false;
}

GlobalUpgradeRules::BuyResult GlobalUpgradeRules::BuyGlobalUpgrade(GolobalUpgrade t, DataPlayer& profile,
                                                                   const Data::DataGlobalUpgrade& upgrades) {
    if (!IsKind(t)) return BuyResult::Invalid;
    // The price depends on the current level, so it is read before AddGlobalUpgrade raises it.
    const int cost = GetGlobalUpgradeCost(t, profile, upgrades);
    if (!profile.CanBuyItem(cost)) return BuyResult::NeedsAd;
    AddGlobalUpgrade(t, profile);
    profile.AddCoin(-cost);
    return BuyResult::Bought;
}

}  // namespace Unit
