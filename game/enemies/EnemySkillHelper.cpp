/*
 * Functions without state of their own that the skills call while they run; an effect or enemy
 * that cannot be had comes back as null, so callers check the result.
 */
#include "game/enemies/EnemySkillHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/common/Wiring.h"
#include "game/enemies/Enemy.h"
#include "game/support/Helper.h"

namespace SkillEnemy {

Pooling::PoolingObject* SpawnSkillEffect(const std::string& key, Engine::Vector3 pos, float scale) {
    if (key.empty()) return nullptr;
    Pooling::PoolingObject* fx = Support::Helper::Spawn(key, pos);
    if (fx) fx->GetTransform().SetLocalScale({scale, scale, scale});
    return fx;
}

Engine::Vector2 RandomDirection(Engine::Random& random) {
    const Engine::Vector2 p = random.InsideUnitCircle();
    const float length = p.Magnitude();
    // The threshold keeps a point at or near the centre from being divided by almost zero; (0.3,
    // 0.4) has length 0.5 and becomes (0.6, 0.8).
    return length > 0.00001f ? p / length : Engine::Vector2{};
}

Unit::Enemy* SpawnSummoned(const Unit::Enemy& summoner, std::string_view kind, Engine::Vector3 pos,
                           bool isBoss) {
    Unit::EnemyHost* host = Utils::Wiring::Require(summoner.host, "the spawner of a summoning enemy");
    if (!host) return nullptr;
    Unit::Enemy* e = host->SpawnEmptyEnemy(kind, pos);
    if (!e) return nullptr;
    // Designated initializers must follow the order in which the struct declares its fields, and a
    // field left out takes its default.
    e->Init({.isBoss = isBoss,
             .hpMul = summoner.HpMul(),
             .dmgMul = summoner.DmgMul(),
             .expMul = summoner.ExpMul(),
             .weightMulti = summoner.WeightMul(),
             .scaleEnemy = summoner.ParentScale()});
    return e;
}

}  // namespace SkillEnemy
