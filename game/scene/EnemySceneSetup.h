#pragma once
// The enemy side of the scene: one pool per enemy kind and per piece of its skills (bullets, effects,
// ropes), the enemy spawner, the zone selection with its looping map and the tile pool.
#include "engine/core/World.h"
#include "game/scene/GameContent.h"

namespace Game {

// Needs the object pooler and the camera's screen edges in place.
// `vehicle` is what the enemies walk at.
void BuildEnemiesAndMap(Engine::World& world, const GameContent& content, Engine::Transform* vehicle);

}  // namespace Game
