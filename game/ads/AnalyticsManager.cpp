/*
 * Connects the bootstrap to the world's analytics service, which does the work and holds the
 * initialised state.
 */
#include "game/ads/AnalyticsManager.h"

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

namespace Orrin::SDK {

void AnalyticsManager::Init() {
    // Tells OnDestroy that a callback holding `this` was handed to the service.
    started = true;
    Engine::PlatformServices::Of(GetWorld()).Analytics().Initialise([this] {
        // Looked up when the service finishes, so an action set after Init but before that moment
        // still runs.
        if (successAction) successAction();
    });
}

void AnalyticsManager::OnDestroy() {
    // The service outlives this component; it must not call back into it.
    if (started) Engine::PlatformServices::Of(GetWorld()).Analytics().ClearInitialisedCallback();
}

bool AnalyticsManager::IsInited() const {
    return Engine::PlatformServices::Of(GetWorld()).Analytics().IsInitialised();
}

void AnalyticsManager::LogEvent(const std::string& name,
                                const std::vector<Engine::AnalyticsParameter>& parameters) {
    Engine::PlatformServices::Of(GetWorld()).Analytics().LogEvent(name, parameters);
}

}  // namespace Orrin::SDK
