/*
 * Works out a vehicle's hit points and attack by compounding the base value once for each level
 * above the first. The level comes from the profile and the percentage from the upgrade table.
 */
#include "game/player/VehicleConfig.h"

#include <cmath>

#include "game/player/DataPlayer.h"

namespace Data {

float VehicleConfig::ValueAtLevel(float base, int level, int percentPerLevel) {
    const float step = 1.0f + static_cast<float>(percentPerLevel) / 100.0f;
    float value = base;
    // Counting from 1 leaves the base unchanged at level 1 or below; level 3 multiplies twice.
    for (int i = 1; i < level; ++i) {
        value *= step;
        // Once the value stops changing (no growth, zero or overflowed), the remaining levels are no-ops.
        if (step == 1.0f || value == 0.0f || std::isinf(value)) break;
    }
    return value;
}

float VehicleConfig::GetCarHp(const Unit::DataPlayer& profile, const DataGlobalUpgrade& upgrades) const {
    return ValueAtLevel(BaseHp, profile.VehicleLevel(VehicleType), upgrades.CarValueIncreasePerLevel);
}

float VehicleConfig::GetCarDamage(const Unit::DataPlayer& profile, const DataGlobalUpgrade& upgrades) const {
    return ValueAtLevel(BaseAttack, profile.VehicleLevel(VehicleType), upgrades.CarValueIncreasePerLevel);
}

}  // namespace Data
