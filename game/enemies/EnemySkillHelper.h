#pragma once
// Small services the enemy skills share: a pooled effect by key, a random direction, and starting an enemy
// that a skill summons with its summoner's multipliers.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {
class Random;
}
namespace Pooling {
class PoolingObject;
}
namespace Unit {
class Enemy;
}

namespace SkillEnemy {

// The effect of `key` at `pos`, scaled; nothing for an empty key. A key without a template is reported once
// by the pooler and yields nothing.
Pooling::PoolingObject* SpawnSkillEffect(const std::string& key, Engine::Vector3 pos, float scale);

// A random point in the unit disc made a unit vector (zero when the point is the centre).
Engine::Vector2 RandomDirection(Engine::Random& random);

// An enemy of `kind` placed at `pos` by the spawner that lists `summoner`, started as a boss or not with the
// summoner's four multipliers and size. Null (reported) without a spawner or a template.
Unit::Enemy* SpawnSummoned(const Unit::Enemy& summoner, std::string_view kind, Engine::Vector3 pos,
                           bool isBoss);

}  // namespace SkillEnemy
