#pragma once
// Builds the object of one enemy kind, the way a prefab would be laid out: the enemy with its mover and
// sprite controller, the body sprite, the hit-flash sprite on a child, a dynamic solid body on the
// kind's physics layer so that enemies crowd without overlapping, and each of its skills on a child of its
// own. Also the pooled pieces the skills take out: bullets, effects and ropes.
#include "game/enemies/EnemyParts.h"
#include "game/enemies/EnemyTemplate.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Unit {

class EnemyPrefab {
public:
    static Engine::GameObject& Build(Engine::World& world, const Data::EnemyTemplate& kind);
    // A bullet: its trigger on the "EnemyBullet" layer and its picture on one object.
    static Engine::GameObject& BuildBullet(Engine::World& world, const Data::EnemyBulletTemplate& bullet);
    // An effect that plays its frames once and goes back to its pool.
    static Engine::GameObject& BuildEffect(Engine::World& world, const Data::EnemyEffectTemplate& effect);
    // A rope with its far end one unit along +x.
    static Engine::GameObject& BuildRope(Engine::World& world, const Data::EnemyRopeTemplate& rope);
};

}  // namespace Unit
