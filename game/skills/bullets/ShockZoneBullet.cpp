/*
 * Makes each InitBullet one tick of area damage, with no tween and no despawn, so the body stays
 * live between ticks.
 */
#include "game/skills/bullets/ShockZoneBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/skills/bullets/BulletHelper.h"

namespace Bullet {

void ShockZoneBullet::ShotBullet() {
    GetTransform().SetLocalScale({areaScale, areaScale, areaScale});
    // An areaScale of 4 damages within a radius of 2.
    BulletHelper::CastDamage(GetWorld(), GetTransform().Position(), areaScale * 0.5f,
                             {.layerCast = layerCast, .damage = BulletDamage(), .force = pushBackForce});
}

void ShockZoneBullet::Hit(Unit::Enemy& e) {
    (void)e;
}

}  // namespace Bullet
