#pragma once
// The composition root: builds the scene from content — the managers, the player and the screens — and
// wires the references a scene editor would set.
#include "engine/core/World.h"
#include "game/scene/GameContent.h"

namespace Game {

struct Scene {
    Engine::GameObject* managers = nullptr;
    Engine::GameObject* camera = nullptr;
    Engine::GameObject* sdk = nullptr;  // the advertising and analytics bootstrap
};

// Builds every manager of the scene in `world`. The scene starts on the first frame.
Scene BuildScene(Engine::World& world, const GameContent& content);

}  // namespace Game
