#pragma once
// The spawner that keeps an enemy in its list of active enemies, as the enemy sees it: what to walk at,
// where the map wraps it round, leaving the list, and placing the enemies it summons.
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace Unit {

class Enemy;

class EnemyHost {
public:
    virtual ~EnemyHost() = default;
    // What its enemies walk at (the vehicle); null leaves them to the player.
    virtual Engine::Transform* Target() const = 0;
    // Moves `obj` back in front of the vehicle when it has fallen too far behind; true when it moved.
    virtual bool CheckSpawn(Engine::Transform& obj) = 0;
    virtual void RemoveEnemy(Enemy& enemy) = 0;
    // An enemy of the kind from its pool, placed under the spawner at `pos` and listed, not initialised;
    // null when the kind has no template. Enemies that summon others place them through it.
    virtual Enemy* SpawnEmptyEnemy(std::string_view key, Engine::Vector3 pos) = 0;
};

// How a spawner starts an enemy it has placed: boss or not, and its multipliers on top of the run's
// difficulty.
struct EnemyInit {
    bool isBoss = false;
    float hpMul = 1.0f;
    float dmgMul = 1.0f;
    float expMul = 1.0f;
    float weightMulti = 1.0f;
    float scaleEnemy = 1.0f;
};

}  // namespace Unit
