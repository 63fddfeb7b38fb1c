/*
 * Gathers stateless helpers for bullets: finding an enemy, area hits, effects, sounds and layer
 * masks. The hits and effects go on to Support::Helper, with the sound or the template check done
 * first. Missing optional data, such as an empty key or sound id, ends a call quietly, while bad
 * layer names are reported on their JSON node.
 */
#include "game/skills/bullets/BulletHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/common/SoundEffects.h"
#include "game/common/Wiring.h"
#include "game/enemies/Enemy.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Bullet {

Unit::Enemy* BulletHelper::EnemyOf(const Engine::Collider2D& collider) {
    return collider.GetGameObject().GetComponent<Unit::Enemy>();
}

int BulletHelper::CastDamage(Engine::World& world, Engine::Vector3 pos, float radius,
                             const Support::AreaDamage& hit, const std::string& sfx) {
    PlaySfx(sfx);
    return Support::Helper::CastDamage(world, pos, radius, hit);
}

Pooling::PoolingObject* BulletHelper::SpawnEffect(const std::string& key, Engine::Vector3 pos, float scale) {
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // The template is looked up before spawning, so an unknown key yields null here and never
    // reaches Spawn.
    if (key.empty() || pooler == nullptr || !pooler->Prefabs().Has(key)) return nullptr;
    Pooling::PoolingObject* fx = Support::Helper::Spawn(key, pos);
    if (fx) fx->GetTransform().SetLocalScale({scale, scale, scale});
    return fx;
}

void BulletHelper::PlaySfx(const std::string& id) {
    if (id.empty()) return;
    if (Game::SoundEffects* sound = Utils::Wiring::Require(Game::SoundEffects::Instance, "SoundManager"))
        sound->PlayEffect(id);
}

Engine::LayerMask BulletHelper::ReadLayerMask(Engine::World& world, const Engine::JsonNode& names) {
    Engine::LayerMask mask = 0;
    // Anything but a list is reported and gives mask 0, which selects no layer.
    if (!names.IsArray()) {
        names.Error("expected a list of physics layer names");
        return mask;
    }
    Engine::PhysicsSystem& physics = Engine::PhysicsSystem::Install(world);
    names.ForEach([&](const Engine::JsonNode& n) {
        const std::string name = n.AsString();
        const int layer = physics.LayerFromName(name);
        if (layer < 0) {
            n.Error("expected a physics layer of content/scene.json, found \"" + name + "\"");
            // Leaves the callback for this name alone; the other names still add their layers.
            return;
        }
        // Each layer number becomes one bit: layers 3 and 5 give 8 | 32 = 40, and a repeated name
        // changes nothing.
        mask |= Engine::LayerMask{1} << layer;
    });
    return mask;
}

}  // namespace Bullet
