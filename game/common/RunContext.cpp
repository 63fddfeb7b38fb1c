/*
 * Looks up the registered run on each call and reports its absence.
 */
#include "game/common/RunContext.h"

#include "game/common/Wiring.h"

namespace Game {

RunContext* Run() {
    return Utils::Wiring::Require(RunContext::Instance, "GameplayManager");
}

}  // namespace Game
