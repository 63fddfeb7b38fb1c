#pragma once
// Holds the configuration tables the run shares: the zone table, the chest drops and the upgrade prices
// with the run-level experience step.
#include "engine/core/Component.h"
#include "game/common/Wiring.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/run/DataZoneChestDrop.h"
#include "game/zones/DataZone.h"

namespace Manager {

class DataManager : public Engine::Component {
public:
    static DataManager* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static DataManager* Get() { return Utils::Wiring::Require(Instance, "DataManager"); }

    Data::DataZone dataZoneMultiplier;
    // Drop values and weights of pickups, breakable chests and boss chests.
    Data::DataZoneChestDrop dataZoneChestDrop;
    // Upgrade prices and the experience-curve step of the run levels.
    Data::DataGlobalUpgrade dataGlobalUpgrade;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace Manager
