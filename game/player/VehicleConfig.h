#pragma once

#include <string>

#include "game/player/DataGlobalUpgrade.h"
#include "game/common/Enums.h"

namespace Unit {
class DataPlayer;
}

namespace Data {

// One vehicle of the garage: its base values, starting weapon and unlock rule.
struct VehicleConfig {
    EVehicleType VehicleType = EVehicleType::Machine_Gun_Vehicle;
    // The weapon every run with this vehicle starts with.
    EActiveSkill LinkedSkill = EActiveSkill::Machine_Gun;
    EUnlockType UnlockType = EUnlockType::Coin;
    // The price (Coin) or the threshold of the unlock rule.
    int ValueUnlock = 0;
    // Hit points and attack at upgrade level 1.
    float BaseHp = 0.0f;
    float BaseAttack = 0.0f;
    // World units per second; upgrades leave it alone.
    float BaseMoveSpeed = 0.0f;
    // Sprite shown on the vehicle screen.
    std::string iconVisual;
    // Localization term of the display name.
    std::string nameCar;

    void CoppyTo(VehicleConfig& config) const { config = *this; }

    // Hit points and attack at the vehicle's upgrade level in the profile (level 1 when not unlocked).
    float GetCarHp(const Unit::DataPlayer& profile, const DataGlobalUpgrade& upgrades) const;
    float GetCarDamage(const Unit::DataPlayer& profile, const DataGlobalUpgrade& upgrades) const;

    // `base` grown by `percentPerLevel` % for each level above 1, multiplied level by level in floats:
    // 100 at 10 % gives 100, 110, 121 at levels 1, 2, 3.
    static float ValueAtLevel(float base, int level, int percentPerLevel);
};

}  // namespace Data
