/*
 * Runs the life of a pooled bullet around one flag, IsInitilize: spawning clears it, InitBullet
 * sets it and Despawn clears it again. The flight is a tween on the bullet's transform whose
 * completion calls OnMaxDistance, while trigger contacts go to Hit or ImpactObstacle. Derived
 * bullets override single steps and keep the rest of this path.
 */
#include "game/skills/bullets/PlayerBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/Enemy.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/support/ObjectPooler.h"

namespace Bullet {

void PlayerBullet::OnSpawn() {
    IsInitilize = false;
}

void PlayerBullet::Despawn() {
    IsInitilize = false;
    Pooling::PoolingObject::Despawn();
}

void PlayerBullet::InitBullet(float _bulletDamage, float _pushBackForce, float _bulletSpeed,
                              float _bulletMaxdistance, float _areaScale, float _duration, float _interval) {
    bulletDamage = _bulletDamage;
    pushBackForce = _pushBackForce;
    bulletSpeed = _bulletSpeed;
    maxDistance = _bulletMaxdistance;
    areaScale = _areaScale;
    duration = _duration;
    interval = _interval;
    // Goes live before ShotBullet, because an override may despawn at once and clear the flag; set
    // afterwards, it would mark a pooled bullet as live.
    IsInitilize = true;
    ShotBullet();
}

void PlayerBullet::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!IsInitilize) return;
    if (Unit::Enemy* enemy = BulletHelper::EnemyOf(other)) {
        Hit(*enemy);
    } else if (CanImpactObstacle) {
        ImpactObstacle();
    }
}

void PlayerBullet::PlayFx(Engine::Vector3 pos) {
    // A crowd of hits shows a few sparks, not hundreds on top of each other.
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // The slot limits only the picture; the sound below is played for every hit.
    if (pooler && pooler->TakeHitFxSlot()) BulletHelper::SpawnEffect(hitFx, pos, fxScale);
    BulletHelper::PlaySfx(hitSfx);
}

void PlayerBullet::Hit(Unit::Enemy& e) {
    PlayFx(e.GetTransform().Position());
    e.TakeDamage(bulletDamage, pushBackForce, nullptr, false, true);
    if (!piercing) Despawn();
}

void PlayerBullet::ImpactObstacle() {
    if (!piercing) Despawn();
}

void PlayerBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    // An earlier flight must not go on moving the bullet or end this one.
    GetWorld().Tweens().Kill(&t);
    // With range 5 and speed 10 the end lies 5 units along up, reached after 0.5 seconds.
    const Engine::Vector3 end = t.Position() + Engine::Vector3(t.Up() * MaxDistance());
    GetWorld()
        .Tweens()
        .Move(t, end, BulletSpeed())
        .SetSpeedBased()
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] { OnMaxDistance(); });
}

void PlayerBullet::OnMaxDistance() {
    Despawn();
}

void PlayerBullet::Configure(const Engine::JsonNode& node) {
    CanImpactObstacle = node.Bool("CanImpactObstacle", CanImpactObstacle);
    hitFx = node.String("hitFx", hitFx);
    hitSfx = node.String("hitSfx", hitSfx);
    fxScale = node.Float("fxScale", fxScale, false, 0.0f);
    piercing = node.Bool("piercing", piercing);
    // A record without the key keeps the mask it had.
    if (node.Has("layerCast")) layerCast = BulletHelper::ReadLayerMask(GetWorld(), node["layerCast"]);
}

}  // namespace Bullet
