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

    // Set by the sound manager while it lives.
    static inline SoundEffects* Instance = nullptr;
};

}  // namespace Game
