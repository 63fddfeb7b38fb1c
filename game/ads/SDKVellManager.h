#pragma once
// The bootstrap of the advertising, analytics and attribution services: one per application. It owns the
// gateway and the two service components (on its own object), holds the remote configuration, and starts
// the services when the scene starts. A second bootstrap removes itself and starts nothing.
//
//   SDKVellManager::Instance->AdsManager()->ShowRewardedAd(...);
#include "engine/core/Component.h"
#include "engine/platform/RemoteConfig.h"
#include "game/common/Wiring.h"

namespace Orrin::SDK {

class AdsManager;
class AnalyticsManager;
class AttributionManager;

class SDKVellManager : public Engine::Component {
public:
    static SDKVellManager* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static SDKVellManager* Get() { return Utils::Wiring::Require(Instance, "SDKVellManager"); }

    // Runs before the game's managers, so the services are asked for before anyone needs them.
    int ExecutionOrder() const override { return -2000; }

    // Takes the shipped remote configuration, lays the data folder's override over it and hands the
    // service settings (keys, unit identifiers, timings) to the gateway and the services.
    void Configure(const Engine::RemoteConfig& shipped);

    Orrin::SDK::AdsManager* AdsManager() const { return _adsManager; }
    Orrin::SDK::AnalyticsManager* AnalyticsManager() const { return _analyticsManager; }
    Orrin::SDK::AttributionManager* AttributionManager() const { return _attributionManager; }
    const Engine::RemoteConfig& Config() const { return config; }

    // This bootstrap found another already in place and is going away.
    bool IsDuplicate() const { return duplicate; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartServices();

    Orrin::SDK::AdsManager* _adsManager = nullptr;
    Orrin::SDK::AnalyticsManager* _analyticsManager = nullptr;
    Orrin::SDK::AttributionManager* _attributionManager = nullptr;
    Engine::RemoteConfig config;
    bool duplicate = false;
};

}  // namespace Orrin::SDK
