#pragma once
// The composition root: builds the scene from content — the managers, the player and the screens — and
// wires the references a scene editor would set.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/ProfileStore.h"
#include "game/scene/GameContent.h"

class JoyStick;
namespace Engine {
class Canvas;
}
namespace Manager {
class UIManager;
}
namespace Unit {
class Player;
}

namespace Game {

struct Scene {
    Engine::GameObject* managers = nullptr;
    Engine::GameObject* camera = nullptr;
    Engine::GameObject* sdk = nullptr;  // the advertising and analytics bootstrap
    Unit::Player* player = nullptr;
    JoyStick* joystick = nullptr;
    Unit::ProfileStore* profile = nullptr;
    Engine::Canvas* canvas = nullptr;
    Manager::UIManager* ui = nullptr;
};

// What the scene takes from the platform: where the profile is kept and the clock the profile's day rules
// read. Left empty, the profile lives in memory and the clock starts at 2026-01-01 00:00 UTC and runs with
// the world's real time, so a run without a platform stays reproducible.
struct SceneServices {
    std::unique_ptr<Engine::PreferenceStore> store;
    Unit::ProfileStore::Clock clock;
    // The language of the screens ("en", "zh"); empty: the system's.
    std::string language;
    // A zone played instead of the profile's selected one, never stored (Player::sessionZone).
    std::optional<int> zone;
    // A vehicle driven instead of the profile's selected one, never stored (Player::sessionVehicle).
    std::optional<EVehicleType> vehicle;
    // A profile that has not played the tutorial starts with it (the game's launches); off, launch opens
    // the home screen whatever the profile says (single seeded runs, most tests).
    bool playTut = false;
};

// Builds every manager of the scene in `world`. The scene starts on the first frame.
Scene BuildScene(Engine::World& world, const GameContent& content);
Scene BuildScene(Engine::World& world, const GameContent& content, SceneServices services);

// The localization table, the canvas, the screens and the screen manager (part of BuildScene).
void BuildInterface(Engine::World& world, const GameContent& content, Scene& scene,
                    std::string_view language);

// Sets the physics layers' names and which of them touch each other.
void ConfigurePhysicsLayers(Engine::World& world, const PhysicsConfig& physics);

}  // namespace Game
