#pragma once
// The bootstrap's install-attribution component: starts the attribution service, knows this
// installation's identifier and sends attribution events.
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Orrin::SDK {

class AttributionManager : public Engine::Component {
public:
    void Init();
    // Empty until Init.
    const std::string& AttributionId() const;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);
};

}  // namespace Orrin::SDK
