/*
 * Builds and starts the service components of the scene's single bootstrap. Awake claims Instance
 * and finds or adds the three components, Configure fills in their settings, and Start sets them
 * going, so Configure belongs between the two. A duplicate gets no components, which is why
 * Configure and Start test the flag before touching them.
 */
#include "game/ads/SDKVellManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ServiceSettings.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/AttributionManager.h"

namespace Orrin::SDK {

SDKVellManager* SDKVellManager::Instance = nullptr;

namespace {
template <class T>
T* FindOrAdd(Engine::GameObject& go) {
    // A component already on the object is reused, so there is no second one beside it.
    if (T* t = go.GetComponent<T>()) return t;
    return &go.AddComponent<T>();
}
}  // namespace

void SDKVellManager::Awake() {
    if (Instance && Instance != this) {
        duplicate = true;
        Engine::Log::Warn("a second SDKVellManager was created; it removes itself");
        // Next frame: the object may be in the middle of being built.
        Engine::GameObject* go = &GetGameObject();
        GetWorld().StartRoutine(this,
                                Engine::Routine().NextFrame().Do([go] { go->GetWorld().Destroy(*go); }));
        return;
    }
    Instance = this;
    Engine::GameObject& go = GetGameObject();
    _adsManager = FindOrAdd<Orrin::SDK::AdsManager>(go);
    _analyticsManager = FindOrAdd<Orrin::SDK::AnalyticsManager>(go);
    _attributionManager = FindOrAdd<Orrin::SDK::AttributionManager>(go);
}

void SDKVellManager::OnDestroy() {
    GetWorld().GetRoutines().StopAll(this);
    // A duplicate being destroyed must leave the first bootstrap's Instance in place.
    if (Instance == this) Instance = nullptr;
}

void SDKVellManager::Configure(const Engine::RemoteConfig& shipped) {
    if (duplicate) return;
    Engine::PlatformServices& services = Engine::PlatformServices::Of(GetWorld());
    config = shipped;
    // The override goes in before the settings are derived, or its values would not reach the
    // gateway and the services.
    config.ApplyOverrideFile(services.DataDir());
    Engine::ServiceSettings settings = Engine::ServiceSettings::From(config);
    _adsManager->TypeAdsUse = settings.typeAdsUse;
    _adsManager->AdsSdkKey = settings.adsSdkKey;
    _adsManager->RewardedAdUnitId = settings.rewardedAdUnitId;
    services.Ads().Configure(settings.ads);
    services.Analytics().Configure(settings.analytics);
    services.Attribution().Configure(settings.attribution);
}

void SDKVellManager::Start() {
    if (!duplicate) StartServices();
}

// In this order: the analytics success action, attribution, the gateway's initialisation, analytics.
void SDKVellManager::StartServices() {
    _analyticsManager->SetSuccessAction([] {});
    // Comes before the gateway, which reads the attribution identifier during RetryInit if the
    // network is already reachable.
    _attributionManager->Init();
    _adsManager->RetryInit();
    _analyticsManager->Init();
}

}  // namespace Orrin::SDK
