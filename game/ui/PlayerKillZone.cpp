/*
 * Kills enemies that touch an area attached to the vehicle. Build leaves the zone inactive, so it
 * does nothing until its object is switched on.
 */
#include "game/ui/PlayerKillZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/Enemy.h"
#include "game/common/Constant.h"

void PlayerKillZone::OnTriggerEnter2D(Engine::Collider2D& other) {
    // The enemy's body sits on its own object; its contact zone on a child of it.
    for (Engine::Transform* t = &other.GetTransform(); t; t = t->Parent()) {
        if (auto* enemy = t->GetGameObject().GetComponent<Unit::Enemy>()) {
            // The nearest Enemy up the parent chain decides. One enemy can enter with several
            // colliders, so the check keeps a dead one from dying twice.
            if (enemy->IsAlive()) enemy->Die();
            return;
        }
    }
}

PlayerKillZone& PlayerKillZone::Build(Engine::World& world, Engine::GameObject& vehicle, float radius) {
    Engine::GameObject& go = world.CreateObject("PlayerKillZone", &vehicle.GetTransform());
    if (auto* physics = Engine::PhysicsSystem::Of(world)) {
        const int layer = physics->LayerFromName(Utils::Constant::LAYER_PlayerBullet);
        // A negative layer index means the name was not found; the zone then falls back to layer
        // 0.
        go.SetLayer(layer >= 0 ? layer : 0);
    }
    auto& collider = go.AddComponent<Engine::CircleCollider2D>(radius);
    collider.SetTrigger(true);
    auto& zone = go.AddComponent<PlayerKillZone>();
    go.SetActive(false);
    return zone;
}
