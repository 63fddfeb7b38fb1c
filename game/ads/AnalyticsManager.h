#pragma once
// The bootstrap's analytics component: starts the analytics service and passes events to it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/AnalyticsService.h"

namespace Orrin::SDK {

class AnalyticsManager : public Engine::Component {
public:
    // Runs once the service has finished its initialisation.
    void SetSuccessAction(std::function<void()> action) { successAction = std::move(action); }
    void Init();
    bool IsInited() const;
    // Passes the event on; the service drops it while it is not initialised.
    void LogEvent(const std::string& name, const std::vector<Engine::AnalyticsParameter>& parameters = {});

protected:
    void OnDestroy() override;

private:
    std::function<void()> successAction;
    bool started = false;
};

}  // namespace Orrin::SDK
