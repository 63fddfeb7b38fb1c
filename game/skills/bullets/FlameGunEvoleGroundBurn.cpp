/*
 * Starts a patch's flash and timers in ShotBullet; each interval deals damage in a circle until
 * the duration timer despawns it.
 */
#include "game/skills/bullets/FlameGunEvoleGroundBurn.h"

#include "engine/core/World.h"
#include "game/skills/bullets/BulletHelper.h"

namespace Bullet {

void FlameGunEvoleGroundBurn::ShotBullet() {
    Engine::Transform& t = GetTransform();
    GetWorld().Tweens().Kill(&t);
    t.SetLocalScale({areaScale, areaScale, areaScale});
    fx = BulletHelper::SpawnEffect(hitFx, t.Position(), areaScale);
    Engine::TimerGroup& timers = Disposable();
    timers.After(duration, [this] { Despawn(); });
    // Without a positive interval the patch never burns, so its flash is not put out from here.
    if (interval > 0.0f) timers.Every(interval, [this] { CastDamage(); });
}

void FlameGunEvoleGroundBurn::PlayFx(Engine::Vector3 /*pos*/) {}

void FlameGunEvoleGroundBurn::CastDamage() {
    BulletHelper::CastDamage(GetWorld(), GetTransform().Position(), areaScale * 0.5f,
                             {.layerCast = layerCast, .damage = BulletDamage(), .force = 0.0f});
    if (fx) {
        if (!fx->IsInPool()) fx->Despawn();
        // Forgotten once returned, so later burns can't touch an effect the pool may have handed
        // out again.
        fx = nullptr;
    }
}

void FlameGunEvoleGroundBurn::Despawn() {
    // Only the pointer is dropped; returning the flash is left to the first burn.
    fx = nullptr;
    PlayerBullet::Despawn();
}

}  // namespace Bullet
