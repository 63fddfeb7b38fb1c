#pragma once
// The whole content folder, checked the way the game checks it at start-up. `holdout content check` and
// every launch go through this one function, so a folder that passes the check is one the game runs on.
#include <filesystem>

#include "engine/audio/SoundSynth.h"
#include "engine/content/ContentReader.h"
#include "engine/render/SpriteLibrary.h"
#include "game/scene/GameContent.h"

namespace Game {

// GameContent::Load, then the sprites (sprites.json) and sounds (sounds.json), the localization table of
// every language the game offers (localization/en.json, zh.json), and every sprite and sound id the
// content names. Errors are appended to `errors`. The sprites and sounds are kept in `sprites` and
// `sounds` when given (a window draws and plays them), else dropped after the check.
GameContent LoadCheckedContent(const std::filesystem::path& dir, Engine::ContentErrors& errors,
                               Engine::SpriteLibrary* sprites = nullptr,
                               Engine::SoundSynth* sounds = nullptr);

// The parts of LoadCheckedContent after the loading, for a caller that holds the sprites and sounds already.
void CheckContentReferences(const GameContent& content, const Engine::SpriteLibrary& sprites,
                            const Engine::SoundSynth& sounds, Engine::ContentErrors& errors);
void CheckLocalization(const std::filesystem::path& dir, Engine::ContentErrors& errors);

}  // namespace Game
