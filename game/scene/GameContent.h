#pragma once
// Everything the game reads from the content folder at start-up, as plain records. Loading validates every
// file and collects every error (file, JSON path, what was expected); the game refuses to start on any.
#include <filesystem>
#include <memory>

#include "engine/content/ContentReader.h"
#include "game/enemies/EnemyData.h"
#include "game/skills/SkillContent.h"
#include "game/zones/DataZone.h"

namespace Game {

struct SceneConfig {
    int enemyDropExpPerSec = 12;
    float chanceDropKey = 0.1f;
};

struct GameContent {
    std::filesystem::path dir;
    SceneConfig scene;
    // The whole of content/scene.json, for the scene's components that read their own sections.
    std::shared_ptr<const nlohmann::json> sceneDoc;
    Data::DataZone zones;
    Data::SkillContent skills;
    // The enemy kinds (content/enemies.json) and the enemy spawner's margin around the screen.
    Manager::EnemyData enemies;
    float enemyReSpawnOffset = 4.0f;

    // A node over a top-level section of scene.json (errors go to `errors`).
    Engine::JsonNode SceneSection(const char* key, Engine::ContentErrors& errors) const;

    // Reads and validates the content folder; errors are appended to `errors`.
    static GameContent Load(const std::filesystem::path& dir, Engine::ContentErrors& errors);
};

}  // namespace Game
