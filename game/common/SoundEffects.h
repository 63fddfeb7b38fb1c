#pragma once
// The sound effects as the floors below the sound manager see them: weapons and bullets name a clip and
// the sound manager plays it under its cap on copies of one clip. The sound manager is its one
// implementation and registers itself while it lives, as managers do.
#include <string>

namespace Game {

class SoundEffects {
public:
    virtual ~SoundEffects() = default;

    // Plays the effect clip `id` once (nothing when the id is empty or the sound is off).
    virtual void PlayEffect(const std::string& id) = 0;

    // The game's own moments, each with the clip the sound manager is configured with.
    enum class Cue { Destroyed, Revived, Upgrade, OpenChest, CoinMultiply, Win, Lose };
    virtual void PlayCue(Cue cue) = 0;
    // The cue on the scene's sound manager (a scene without one is reported, see Wiring.h).
    static void Play(Cue cue);

    // Set by the sound manager while it lives.
    static inline SoundEffects* Instance = nullptr;
};

}  // namespace Game
