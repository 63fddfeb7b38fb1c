/*
 * Looks for a target in circles of growing whole radius and stops at the first that holds one: a
 * lone collider whose nearest edge is 3.4 units away is found at radius 4.
 */
#include "game/player/TankRange.h"

#include <array>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace Game {

Engine::GameObject* TankRange::GetTarget() const {
    Engine::PhysicsSystem* physics = Engine::PhysicsSystem::Of(GetWorld());
    if (!physics || layerEnemy == 0) return nullptr;
    const Engine::Vector2 center = GetTransform().Position().XY();
    std::array<Engine::Collider2D*, 1> hit{};
    for (int radius = 1; radius <= MaxRangeCheck; ++radius) {
        // The buffer has one slot, so the query decides which of several colliders is returned.
        if (physics->OverlapCircle(center, static_cast<float>(radius), layerEnemy, std::span(hit)) > 0)
            return &hit[0]->GetGameObject();
    }
    return nullptr;
}

}  // namespace Game
