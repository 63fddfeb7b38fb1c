#pragma once
// Everything the game reads from the content folder at start-up, as plain records. Loading validates every
// file and collects every error (file, JSON path, what was expected); the game refuses to start on any.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/Math.h"
#include "engine/platform/RemoteConfig.h"
#include "game/enemies/EnemyData.h"
#include "game/player/CarController.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataVehicle.h"
#include "game/run/DataZoneChestDrop.h"
#include "game/scene/EffectContent.h"
#include "game/skills/SkillContent.h"
#include "game/skills/WeaponContent.h"
#include "game/tutorial/TutorialStep.h"
#include "game/ui/HomeRewards.h"
#include "game/zones/DataZone.h"

namespace Game {

struct SceneConfig {
    int enemyDropExpPerSec = 12;
    float chanceDropKey = 0.1f;
};

// The player's vehicle as the scene lays it out.
struct PlayerConfig {
    float baseAbsorbRange = 2.5f;
    float colliderRadius = 0.5f;
    // Heavy against the crowd: enemies barely shift the vehicle, walls stop it.
    float mass = 50.0f;
    int targetRange = 15;
    std::string wreckSprite = "vehicle_wreck";
    std::string shieldSprite = "vehicle_shield";
    std::string hpBarFullSprite = "hp_bar_full";
    std::string hpBarLowSprite = "hp_bar_low";
    // The track behind the fill, so that the share left can be judged; none when empty.
    std::string hpBarTrackSprite;
    Engine::Vector2 hpBarOffset{0.0f, -0.9f};
    // Where the fill starts, from the bar's centre (world units): the fill's sprites are pivoted at their
    // left end, so a bar that empties shrinks towards it.
    float hpBarFillStart = 0.0f;
    Manager::CarController::VisualLayout visual;
};

// The pickup, breakable chest and boss-chest pointer templates ("pickups" in scene.json).
struct PickupConfig {
    float itemColliderRadius = 0.35f;
    std::string itemSortingLayer = "Obstacle";
    float chestColliderRadius = 0.5f;
    std::string chestSprite = "chest_breakable";
    std::string chestSortingLayer = "Object";
    std::string fxChestExplose = "fx_chest_explode";
    float pointerOffsetX = 0.8f;
    float pointerOffsetY = 1.6f;
    // The pointer's own sprite (none: the arrow alone shows the way) and its arrow, drawn pointing along +x.
    std::string pointerSprite;
    std::string arrowSprite = "ui_chest_pointer";
    std::string pointerSortingLayer = "FxFlying";
};

// The on-screen joystick, in canvas pixels (1080 x 1920).
struct JoystickConfig {
    float speedDeltaDrag = 1.23f;
    float JoyRadius = 100.0f;
    float JoyScaleBG = 100.0f;
    float JoyScaleTouch = 100.0f;
    float baseWidth = 300.0f;
    float knobWidth = 120.0f;
    Engine::Vector2 layoutPosition{540.0f, 420.0f};
};

// The named physics layers (slot 1, 2, ... in list order) and which of them touch each other; every pair of
// named layers not listed is kept apart.
struct PhysicsConfig {
    std::vector<std::string> layers;
    std::vector<std::pair<std::string, std::string>> collisions;
};

struct GameContent {
    std::filesystem::path dir;
    SceneConfig scene;
    PlayerConfig player;
    JoystickConfig joystick;
    PhysicsConfig physics;
    PickupConfig pickups;
    // The home screen's rewards ("rewards" in scene.json).
    UI::HomeRewards rewards;
    // The whole of content/scene.json, for the scene's components that read their own sections.
    std::shared_ptr<const nlohmann::json> sceneDoc;
    Data::DataZone zones;
    Data::SkillContent skills;
    // The shipped remote configuration and service settings (content/remote_config.json).
    Engine::RemoteConfig remoteConfig;
    Data::WeaponContent weapons;
    // The effects spawned outside the weapons and the look of the damage numbers (content/effects.json).
    EffectContent effects;
    Data::DataVehicle vehicles;
    Data::DataGlobalUpgrade upgrades;
    Data::DataZoneChestDrop drops;
    // The enemy kinds (content/enemies.json) and the enemy spawner's margin around the screen.
    Manager::EnemyData enemies;
    float enemyReSpawnOffset = 4.0f;
    // The tutorial's steps and enemy (content/tutorial.json).
    TutorialContent tutorial;

    // A node over a top-level section of scene.json (errors go to `errors`).
    Engine::JsonNode SceneSection(const char* key, Engine::ContentErrors& errors) const;

    // Reads and validates the content folder; errors are appended to `errors`.
    static GameContent Load(const std::filesystem::path& dir, Engine::ContentErrors& errors);
};

}  // namespace Game
