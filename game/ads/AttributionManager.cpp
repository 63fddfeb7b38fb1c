/*
 * Forwards start-up, the identifier and events to the world's attribution service, and keeps no
 * state of its own. Init has to come before the identifier is read, an order SDKVellManager keeps.
 */
#include "game/ads/AttributionManager.h"

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

namespace Orrin::SDK {

void AttributionManager::Init() {
    Engine::PlatformServices::Of(GetWorld()).Attribution().Initialise();
}

const std::string& AttributionManager::AttributionId() const {
    return Engine::PlatformServices::Of(GetWorld()).Attribution().AttributionId();
}

void AttributionManager::SendEvent(const std::string& name,
                                   const std::map<std::string, std::string>& values) {
    Engine::PlatformServices::Of(GetWorld()).Attribution().SendEvent(name, values);
}

}  // namespace Orrin::SDK
