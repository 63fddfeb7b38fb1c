/*
 * Splits a shell's effect in two: Hit pays out the direct hit, then CastDamage shakes the screen
 * and strikes the circle around the shell.
 */
#include "game/skills/bullets/CanonGunBullet.h"

#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/player/ScreenShake.h"
#include "game/skills/bullets/BulletHelper.h"

namespace Bullet {

void CanonGunBullet::Hit(Unit::Enemy& e) {
    BulletHelper::SpawnEffect(hitFx, GetTransform().Position(), areaScale);
    e.TakeDamage(bulletDamage, pushBackForce, nullptr, false, true);
    // The blast reads the shell's position, so it comes before Despawn. A piercing shell stays out
    // and blasts again at its next hit.
    CastDamage();
    if (!piercing) Despawn();
}

void CanonGunBullet::CastDamage() {
    Unit::ScreenShake::OnExplosion(areaScale * 0.5f);
    // An areaScale of 3 gives a radius of 1.5.
    BulletHelper::CastDamage(GetWorld(), GetTransform().Position(), areaScale * 0.5f,
                             {.layerCast = layerCast,
                              .damage = BulletDamage() * ExploseDamageMulti,
                              .force = pushBackForce},
                             hitSfx);
}

void CanonGunBullet::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    ExploseDamageMulti = node.Float("ExploseDamageMulti", ExploseDamageMulti, false, 0.0f);
}

}  // namespace Bullet
