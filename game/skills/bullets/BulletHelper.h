#pragma once
// What the player's bullets share: telling an enemy from any other collider they touch, area hits, hit
// effects and sounds, and the layer masks their templates name.
#include <string>
#include <vector>

#include "game/support/AreaDamage.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {
class Collider2D;
class Transform;
class World;
}  // namespace Engine
namespace Unit {
class Enemy;
}
namespace Pooling {
class PoolingObject;
}

namespace Bullet {

class BulletHelper {
public:
    BulletHelper() = delete;

    // The enemy a collider belongs to, or none.
    static Unit::Enemy* EnemyOf(const Engine::Collider2D& collider);

    // Area hit in a circle: the sound `sfx` once (hit or not), then Support::Helper::CastDamage: every
    // enemy in it takes the hit (with its effect, when one is named) and a breakable chest there breaks.
    // Returns how many enemies were hit.
    static int CastDamage(Engine::World& world, Engine::Vector3 pos, float radius,
                          const Support::AreaDamage& hit, const std::string& sfx = {});

    // The pooled effect `key` at `pos` (no parent) at `scale`; nothing (null) when the key is empty or has
    // no template.
    static Pooling::PoolingObject* SpawnEffect(const std::string& key, Engine::Vector3 pos, float scale);
    // A sound effect by id through the sound manager, under its cap; nothing when the id is empty.
    static void PlaySfx(const std::string& id);

    // A list of physics layer names as a mask; an unknown name is a fault of the node.
    static Engine::LayerMask ReadLayerMask(Engine::World& world, const Engine::JsonNode& names);
};

}  // namespace Bullet
