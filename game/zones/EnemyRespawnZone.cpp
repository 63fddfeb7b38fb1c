/*
 * Only the position of the entering collider's own transform changes; without an enemy spawner it
 * stays where it is.
 */
#include "game/zones/EnemyRespawnZone.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/zones/EnemySpawner.h"

namespace Game {

void EnemyRespawnZone::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (Manager::EnemySpawner* spawner = Manager::EnemySpawner::Get())
        other.GetTransform().SetPosition(spawner->GetRandomSpawnPos());
}

}  // namespace Game
