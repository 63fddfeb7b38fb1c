/*
 * Holds one flag and logs only real changes, so setting the current state again is silent.
 */
#include "engine/platform/NetworkReachability.h"

#include "engine/core/Log.h"

namespace Engine {

void NetworkReachability::SetReachable(bool reachable) {
    if (reachable_ == reachable) return;
    reachable_ = reachable;
    Log::Info("network is now {}", reachable ? "reachable" : "unreachable");
}

}  // namespace Engine
