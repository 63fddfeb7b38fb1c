/*
 * Turns trigger contacts into hits on the player, taking a touch only when the countdown has run
 * out and restarting it after each hit.
 */
#include "game/enemies/EnemyImpactZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/player/Player.h"

namespace Unit {

void EnemyImpactZone::Touch(Engine::Collider2D& other) {
    if (tImpact > 0.0f || !IsActiveAndEnabled()) return;
    Player* player = Player::Get();
    if (!player || &other.GetGameObject() != &player->GetGameObject()) return;
    player->TakeDamage(impactDamage, Owner);
    tImpact = impactInterval;
}

}  // namespace Unit
