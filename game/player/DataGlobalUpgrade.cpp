#include "game/player/DataGlobalUpgrade.h"

namespace Data {

int DataGlobalUpgrade::GetGlobalUpgradeCost(int currentlevel) const {
    return GUCostMultiple * (currentlevel + 1);
}

int DataGlobalUpgrade::GetCarUpgradeCost(int currentLevel) const {
    return currentLevel * CarCostMultiple;
}

float DataGlobalUpgrade::GetNextLevelExp(float currentLevelExp, int currentLevel) const {
    // Ceiling of the real quotient in whole numbers: integer division already rounds negatives up.
    const int steps = currentLevel > 0 ? (currentLevel - 1) / 10 + 1 : currentLevel / 10;
    return currentLevelExp + static_cast<float>(steps) * nextLevelExpMultiple;
}

}  // namespace Data
