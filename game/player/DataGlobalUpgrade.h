#pragma once

#include <filesystem>

namespace Engine {
class ContentErrors;
class JsonNode;
}  // namespace Engine

namespace Data {

// Prices and growth of the global upgrades and the vehicle upgrades, and the step of the run's experience
// curve. The initializers are the values used when nothing is configured.
struct DataGlobalUpgrade {
    // Experience-curve step: leaving run level L needs ceil(L / 10) x this more than leaving level L - 1.
    float nextLevelExpMultiple = 10.0f;
    // Percent added to the upgraded attribute per global-upgrade level.
    int GUValueIncreasePerLevel = 10;
    // Price factor of the global upgrades.
    int GUCostMultiple = 1000;
    // Percent by which each vehicle upgrade multiplies the vehicle's hit points and attack.
    int CarValueIncreasePerLevel = 10;
    // Price factor of the vehicle upgrades.
    int CarCostMultiple = 2000;

    // GUCostMultiple x (currentlevel + 1): 1000, 2000, 3000, ... with the defaults.
    int GetGlobalUpgradeCost(int currentlevel) const;
    // currentLevel x CarCostMultiple: 2000 from level 1, 8000 from level 4 with the defaults.
    int GetCarUpgradeCost(int currentLevel) const;
    // currentLevelExp + ceil(currentLevel / 10) x nextLevelExpMultiple.
    float GetNextLevelExp(float currentLevelExp, int currentLevel) const;

    // Reads the numbers from an object; a missing key keeps its initial value, faults go to the error list.
    static DataGlobalUpgrade Read(const Engine::JsonNode& root);
    // Reads `upgrades.json` of a content folder.
    static DataGlobalUpgrade Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors);
};

}  // namespace Data
