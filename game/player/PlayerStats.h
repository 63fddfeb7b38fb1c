#pragma once

#include <functional>
#include <map>

#include "game/player/UnitBaseAttribute.h"
#include "game/player/UnitSubAttribute.h"
#include "game/common/Enums.h"

namespace Data {
struct DataGlobalUpgrade;
struct DataVehicle;
}  // namespace Data

namespace Unit {

class DataPlayer;

// The player's stat block: four main attributes built from the vehicle, its upgrade level and the global
// upgrades, twelve secondary ones, all raised during a run by passives; and how often each passive was taken.
class PlayerStats {
public:
    // What a passive asks of the player unit while it applies. A Max_Hp_Increase keeps the hit points at
    // the same fraction of the maximum (remember before, restore after); Revival grants one free revival.
    struct PassiveHooks {
        std::function<void()> SavePercentCurrentHp;
        std::function<void()> UpdateMaxHp;
        std::function<void()> AddRevival;
    };

    UnitBaseAttribute AttackAttribute;
    UnitBaseAttribute HpAttribute;
    UnitBaseAttribute MovespeedAttribute;
    UnitBaseAttribute Reward_Increase;
    UnitSubAttribute Hp_Recovery_Increase;
    UnitSubAttribute Cooldown_Increase;
    UnitSubAttribute Bullet_Speed_Increase;
    UnitSubAttribute Effect_Area_Increase;
    UnitSubAttribute Effect_Duration_Increase;
    UnitSubAttribute Push_Back_Force_Increase;
    UnitSubAttribute Crit_Rate_Increase;
    UnitSubAttribute Projectile_Number_Add;
    UnitSubAttribute Item_Absorb_Range_Increase;
    UnitSubAttribute Luck_Increase;
    UnitSubAttribute Exp_Increase;
    UnitSubAttribute Damage_Reviced_Reduction_Increase;
    // Passive -> times taken in this run.
    std::map<EPassiveSkill, int> supportSkillUpgradeDict;

    // Rebuilds every attribute for `vehicleType` (the profile's current vehicle) at its upgrade level, with
    // the profile's global upgrades; every passive bonus of the previous build is gone, the passive counts
    // stay. False when the table has no such vehicle (the attributes are then left empty). The player unit
    // then tells its OnCarChange listeners.
    bool SetCar(EVehicleType vehicleType, const DataPlayer& profile, const Data::DataVehicle& vehicles,
                const Data::DataGlobalUpgrade& upgrades);
    // Re-applies the three global-upgrade percentages (the reward count back to 1), leaving the counts and
    // the run's bonuses alone. The player unit shows the upgrade effect.
    void OnAddGlobalUpgrade(const DataPlayer& profile, const Data::DataGlobalUpgrade& upgrades);
    // Forgets the passives of the last run.
    void InitSkill() { supportSkillUpgradeDict = {}; }
    // One more level of `passiveSkill`, worth `valuePerLevel` (secondary stats take it truncated).
    void AddPassive(EPassiveSkill passiveSkill, float valuePerLevel, const PassiveHooks& hooks = {});
    // Drops the revival passive once its last revival is used. The skill controller also drops the "Revival"
    // code from its own lists.
    void ClearRivival() { supportSkillUpgradeDict.erase(EPassiveSkill::Revival); }
    // Times `passiveSkill` was taken in this run.
    int PassiveLevel(EPassiveSkill passiveSkill) const;

    // ---- Read-only stats (the player unit forwards these) ----
    float AttackDamage() const { return AttackAttribute.Value(); }
    float MaxHp() const { return HpAttribute.Value(); }
    float MoveSpeed() const { return MovespeedAttribute.Value(); }
    // Coin factor, 1 without bonus.
    float CoinBonus() const { return Reward_Increase.Value(); }
    // Percent of maximum hit points healed every game tick.
    float HpRecover() const { return static_cast<float>(Hp_Recovery_Increase.Value()); }
    float CooldownReduction() const { return static_cast<float>(Cooldown_Increase.Value()); }
    float BulletSpeedIncrease() const { return static_cast<float>(Bullet_Speed_Increase.Value()); }
    float AreaEffectIncrease() const { return static_cast<float>(Effect_Area_Increase.Value()); }
    float EffectDurationIncrease() const { return static_cast<float>(Effect_Duration_Increase.Value()); }
    float PushBackForceIncrease() const { return static_cast<float>(Push_Back_Force_Increase.Value()); }
    // Extra projectiles and effects for every skill.
    int ProjectileAdd() const { return Projectile_Number_Add.Value(); }
    float CritRate() const { return static_cast<float>(Crit_Rate_Increase.Value()); }
    float Luck() const { return static_cast<float>(Luck_Increase.Value()); }
    float ItemAbsorbRankIncrease() const { return static_cast<float>(Item_Absorb_Range_Increase.Value()); }
    float ExpBonus() const { return static_cast<float>(Exp_Increase.Value()); }
    float DamageReviceReduction() const {
        return static_cast<float>(Damage_Reviced_Reduction_Increase.Value());
    }
};

}  // namespace Unit
