/*
 * Builds the player's attributes from a vehicle, the profile and the global upgrades, then raises
 * them one passive at a time. SetCar clears everything, fills in the vehicle's figures and
 * finishes through OnAddGlobalUpgrade, which can also run alone when an upgrade level changes.
 * AddPassive adds to whatever was built last, so passives taken before a SetCar call lose their
 * effect while their counts remain.
 */
#include "game/player/PlayerStats.h"

#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataPlayer.h"
#include "game/player/DataVehicle.h"

namespace Unit {
namespace {

// Linear in the level: 5 per level at level 3 gives 15, and level 0 gives no bonus.
float GlobalPercent(int perLevel, int level) {
    return static_cast<float>(perLevel) * static_cast<float>(level);
}

}  // namespace

bool PlayerStats::SetCar(EVehicleType vehicleType, const DataPlayer& profile,
                         const Data::DataVehicle& vehicles, const Data::DataGlobalUpgrade& upgrades) {
    // Cleared before the lookup, so an unknown vehicle cannot keep the figures of the previous
    // one.
    AttackAttribute = {};
    HpAttribute = {};
    MovespeedAttribute = {};
    Reward_Increase = {};
    Hp_Recovery_Increase = {};
    Cooldown_Increase = {};
    Bullet_Speed_Increase = {};
    Effect_Area_Increase = {};
    Effect_Duration_Increase = {};
    Push_Back_Force_Increase = {};
    Crit_Rate_Increase = {};
    Projectile_Number_Add = {};
    Item_Absorb_Range_Increase = {};
    Luck_Increase = {};
    Exp_Increase = {};
    Damage_Reviced_Reduction_Increase = {};

    const Data::VehicleConfig* config = vehicles.Find(vehicleType);
    if (!config) return false;
    HpAttribute.SetValueCount(config->GetCarHp(profile, upgrades));
    AttackAttribute.SetValueCount(config->GetCarDamage(profile, upgrades));
    MovespeedAttribute.SetValueCount(config->BaseMoveSpeed);
    // Has to come after the clearing above, which would otherwise wipe the global percentages.
    OnAddGlobalUpgrade(profile, upgrades);
    return true;
}

// Sets the percentages instead of adding to them, so repeated calls do not pile up. The levels are
// read from the profile, which must already hold the new level.
void PlayerStats::OnAddGlobalUpgrade(const DataPlayer& profile, const Data::DataGlobalUpgrade& upgrades) {
    const int perLevel = upgrades.GUValueIncreasePerLevel;
    HpAttribute.SetValuePercentGlobal(GlobalPercent(perLevel, profile.GlobalHpIncreaseLevel));
    AttackAttribute.SetValuePercentGlobal(GlobalPercent(perLevel, profile.GlobalAttackIncreaseLevel));
    // No vehicle figure feeds the reward, so its base count is set here for the percentages to act
    // on.
    Reward_Increase.SetValueCount(1.0f);
    Reward_Increase.SetValuePercentGlobal(GlobalPercent(perLevel, profile.GlobalRewardIncreaseLevel));
}

void PlayerStats::AddPassive(EPassiveSkill passiveSkill, float valuePerLevel, const PassiveHooks& hooks) {
    // A first pick creates the entry at 0 and makes it 1. Revival is counted here too, even
    // without a hook.
    supportSkillUpgradeDict[passiveSkill] += 1;
    const float v = valuePerLevel;
    switch (passiveSkill) {
        case EPassiveSkill::Cooldown_Increase:
            Cooldown_Increase.AddValue(v);
            break;
        case EPassiveSkill::Bullet_Speed_Increase:
            Bullet_Speed_Increase.AddValue(v);
            break;
        case EPassiveSkill::Bullet_Damage_Increase:
            AttackAttribute.AddValuePercentLocal(v);
            break;
        case EPassiveSkill::Max_Hp_Increase:
            // The fraction must be taken before the maximum moves: 50 of 100 is remembered as half
            // and becomes 60 when the maximum grows to 120. An empty hook is skipped, since
            // calling one would throw.
            if (hooks.SavePercentCurrentHp) hooks.SavePercentCurrentHp();
            HpAttribute.AddValuePercentLocal(v);
            if (hooks.UpdateMaxHp) hooks.UpdateMaxHp();
            break;
        case EPassiveSkill::Exp_Increase:
            Exp_Increase.AddValue(v);
            break;
        case EPassiveSkill::Item_Absorb_Range_Increase:
            Item_Absorb_Range_Increase.AddValue(v);
            break;
        case EPassiveSkill::Effect_Area_Increase:
            Effect_Area_Increase.AddValue(v);
            break;
        case EPassiveSkill::Effect_Duration_Increase:
            Effect_Duration_Increase.AddValue(v);
            break;
        case EPassiveSkill::Coin_Value_Increase:
            Reward_Increase.AddValuePercentLocal(v);
            break;
        case EPassiveSkill::Hp_Recovery_Increase:
            Hp_Recovery_Increase.AddValue(v);
            break;
        case EPassiveSkill::Damage_Reviced_Reduction_Increase:
            Damage_Reviced_Reduction_Increase.AddValue(v);
            break;
        case EPassiveSkill::Luck_Increase:
            Luck_Increase.AddValue(v);
            break;
        case EPassiveSkill::Projectile_Number_Increase:
            Projectile_Number_Add.AddValue(v);
            break;
        case EPassiveSkill::Move_Speed_Increase:
            MovespeedAttribute.AddValuePercentLocal(v);
            break;
        case EPassiveSkill::Crit_Incease:
            Crit_Rate_Increase.AddValue(v);
            break;
        case EPassiveSkill::Push_Back_Force_Increase:
            Push_Back_Force_Increase.AddValue(v);
            break;
        case EPassiveSkill::Revival:
            // The value per level plays no part here; the effect lies wholly in the hook.
            if (hooks.AddRevival) hooks.AddRevival();
            break;
    }
}

int PlayerStats::PassiveLevel(EPassiveSkill passiveSkill) const {
    // Looks up without inserting, so asking about a passive never taken gives 0 and adds no entry.
    auto it = supportSkillUpgradeDict.find(passiveSkill);
    return it == supportSkillUpgradeDict.end() ? 0 : it->second;
}

}  // namespace Unit
