/*
 * Sends both ends of a rocket's flight, an enemy contact and a spent range, into one blast that
 * despawns the rocket whatever `piercing` says.
 */
#include "game/skills/bullets/RocketGunBullet.h"

#include "engine/core/World.h"
#include "game/player/ScreenShake.h"
#include "game/skills/bullets/BulletHelper.h"

namespace Bullet {

void RocketGunBullet::Hit(Unit::Enemy& /*e*/) {
    CastDamage();
}

void RocketGunBullet::OnMaxDistance() {
    CastDamage();
}

void RocketGunBullet::CastDamage() {
    const Engine::Vector3 pos = GetTransform().Position();
    // The explosion always shows, however many sparks the frame has had.
    BulletHelper::SpawnEffect(hitFx, pos, fxScale);
    BulletHelper::PlaySfx(hitSfx);
    Unit::ScreenShake::OnExplosion(areaScale * 0.5f);
    // areaScale is the blast's width: a value of 3 hurts enemies within a radius of 1.5.
    BulletHelper::CastDamage(GetWorld(), pos, areaScale * 0.5f,
                             {.layerCast = layerCast, .damage = BulletDamage(), .force = pushBackForce});
    Despawn();
}

}  // namespace Bullet
