/*
 * Computes upgrade prices and experience thresholds from a few tunable numbers and reads those
 * numbers from JSON. Load opens the file and hands its root to Read. Read starts from a default
 * object, so the formulas have numbers to work with even when a key or the whole file is missing.
 */
#include "game/player/DataGlobalUpgrade.h"

namespace Data {

int DataGlobalUpgrade::GetGlobalUpgradeCost(int currentlevel) const {
    // The + 1 gives the first upgrade, from level 0, a price; owned vehicles start at level 1 and
    // need none.
    return GUCostMultiple * (currentlevel + 1);
}

int DataGlobalUpgrade::GetCarUpgradeCost(int currentLevel) const {
    return currentLevel * CarCostMultiple;
}

float DataGlobalUpgrade::GetNextLevelExp(float currentLevelExp, int currentLevel) const {
    // Ceiling of the real quotient in whole numbers: integer division already rounds negatives up.
    const int steps = currentLevel > 0 ? (currentLevel - 1) / 10 + 1 : currentLevel / 10;
    // Levels 1 to 10 add one step; level 11 adds (11 - 1) / 10 + 1 = 2 steps, so 20 with the
    // default 10.
    return currentLevelExp + static_cast<float>(steps) * nextLevelExpMultiple;
}

}  // namespace Data

#include "engine/content/ContentReader.h"

namespace Data {

DataGlobalUpgrade DataGlobalUpgrade::Read(const Engine::JsonNode& root) {
    DataGlobalUpgrade d;
    if (!root.IsObject()) {
        root.Error("expected an object");
        return d;
    }
    constexpr float kMax = 1e9f;
    // A step of 0 would let one experience pickup raise the run level without end.
    d.nextLevelExpMultiple = root.Float("nextLevelExpMultiple", d.nextLevelExpMultiple, false, 0.0f, kMax);
    // The range passed above includes 0, so 0 needs its own check.
    if (d.nextLevelExpMultiple <= 0.0f) {
        root.ErrorAt("nextLevelExpMultiple", "expected a number > 0");
        d.nextLevelExpMultiple = DataGlobalUpgrade{}.nextLevelExpMultiple;
    }
    d.GUValueIncreasePerLevel =
        root.Int("GUValueIncreasePerLevel", d.GUValueIncreasePerLevel, false, 0, 1000);
    d.GUCostMultiple = root.Int("GUCostMultiple", d.GUCostMultiple, false, 0, 100'000'000);
    d.CarValueIncreasePerLevel =
        root.Int("CarValueIncreasePerLevel", d.CarValueIncreasePerLevel, false, 0, 1000);
    d.CarCostMultiple = root.Int("CarCostMultiple", d.CarCostMultiple, false, 0, 100'000'000);
    return d;
}

DataGlobalUpgrade DataGlobalUpgrade::Load(const std::filesystem::path& contentDir,
                                          Engine::ContentErrors& errors) {
    const Engine::ContentFile file =
        Engine::ContentFile::Load(contentDir / "upgrades.json", "content/upgrades.json", errors);
    // The caller learns of a failed load from `errors`; the result is just the defaults.
    if (!file.Ok()) return {};
    return Read(file.Root());
}

}  // namespace Data
