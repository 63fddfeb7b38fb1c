#pragma once
// Everything the game reads from the content folder at start-up, as plain records. Loading validates every
// file and collects every error (file, JSON path, what was expected); the game refuses to start on any.
#include <filesystem>

#include "engine/content/ContentReader.h"
#include "game/zones/DataZone.h"

namespace Game {

struct SceneConfig {
    int enemyDropExpPerSec = 12;
    float chanceDropKey = 0.1f;
};

struct GameContent {
    std::filesystem::path dir;
    SceneConfig scene;
    Data::DataZone zones;

    // Reads and validates the content folder; errors are appended to `errors`.
    static GameContent Load(const std::filesystem::path& dir, Engine::ContentErrors& errors);
};

}  // namespace Game
