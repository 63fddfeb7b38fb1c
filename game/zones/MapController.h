#pragma once
// The zone selection: the configuration of the zone selected in the profile, kept up to date when the zone
// changes, and the looping map drawn with its background.
#include "engine/core/Component.h"
#include "game/common/Wiring.h"
#include "game/zones/DataZone.h"

namespace Game {
class MapLooper;
}

namespace Manager {

class MapController : public Engine::Component {
public:
    static MapController* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static MapController* Get() { return Utils::Wiring::Require(Instance, "MapController"); }

    // Scene wiring.
    const Data::DataZone* zoneData = nullptr;
    Game::MapLooper* mapLooper = nullptr;
    Data::ZoneConfig currentConfig;

    // The zone's configuration, the subscriptions (never more than one of each) and a fresh map.
    void Init();
    void OnChangeZone();
    // Rebuilds the map (the home screen shows the selected zone).
    void LoadMap();
    // Every frame outside play, and while the vehicle is steered: the map follows the camera.
    void OnUpdate();
    int CurrentMap() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
};

}  // namespace Manager
