/*
 * Forwards a cue to the registered sound manager, or drops it after the report.
 */
#include "game/common/SoundEffects.h"

#include "game/common/Wiring.h"

namespace Game {

void SoundEffects::Play(Cue cue) {
    if (SoundEffects* sound = Utils::Wiring::Require(Instance, "SoundManager")) sound->PlayCue(cue);
}

}  // namespace Game
