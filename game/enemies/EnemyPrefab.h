#pragma once
// Builds the object of one enemy kind, the way a prefab would be laid out: the enemy with its mover and
// sprite controller, the body sprite, the hit-flash sprite on a child, and a dynamic solid body on the
// kind's physics layer so that enemies crowd without overlapping.
#include "game/enemies/EnemyTemplate.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Unit {

class EnemyPrefab {
public:
    static Engine::GameObject& Build(Engine::World& world, const Data::EnemyTemplate& kind);
};

}  // namespace Unit
