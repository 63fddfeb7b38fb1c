/*
 * Flies a pooled bullet along a straight tween fixed at the moment of firing; it does not home in.
 * InitBullet stores the shot and launches it, after which a trigger contact or the end of the
 * tween finishes it. `flying` is true from InitBullet to Despawn and keeps a finished bullet from
 * acting again.
 */
#include "game/enemies/EnemyBullet.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/EnemySkillHelper.h"
#include "game/player/Player.h"
#include "game/support/Helper.h"

namespace SkillEnemy {

void EnemyBullet::OnSpawn() {
    flying = false;
}

void EnemyBullet::Despawn() {
    flying = false;
    Owner = nullptr;
    // The object is reused, so listeners left here would also hear the next shooter's bullet.
    OnHitPlayer.Clear();
    OnMaxDistanceReach.Clear();
    Pooling::PoolingObject::Despawn();
}

void EnemyBullet::InitBullet(float damage, float speed, Unit::Enemy* owner, float distance, float scale) {
    bulletDamage = damage;
    bulletSpeed = speed;
    Owner = owner;
    maxDistance = distance;
    parentScale = scale;
    flying = true;
    ShotBullet();
}

void EnemyBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    Engine::World& world = GetWorld();
    // Ends tweens left on this transform, including the endless spin below, before new ones start.
    world.Tweens().Kill(&t);
    const Engine::Vector3 from = t.Position();
    Engine::Vector3 target = from;
    if (const Unit::Player* player = Unit::Player::Get()) target = player->GetTransform().Position();
    // Aiming keeps the bullet's own depth, so the flight stays in its plane.
    target.z = from.z;
    destination = target;
    // A positive distance extends or shortens the path: from (0,0) towards (3,4) the direction is
    // (0.6,0.8), and a distance of 10 ends at (6,8). Otherwise the bullet ends where the vehicle
    // stood when it was fired.
    if (maxDistance > 0.0f) {
        const Engine::Vector2 d = (target - from).XY();
        const float length = d.Magnitude();
        // A vehicle exactly on the muzzle gives no direction: the shot goes right, where its art points.
        const Engine::Vector2 dir = length > 1e-5f ? d / length : Engine::Vector2{1.0f, 0.0f};
        destination = from + Engine::Vector3(dir * maxDistance);
    }
    t.SetRotation(Support::Helper::Get2DAngle((destination - from).XY()));
    world.Tweens()
        .Move(t, destination, bulletSpeed)
        .SetSpeedBased()
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] { OnMaxDistance(); });
    if (isRotate && rotateSpeed != 0.0f)
        world.Tweens()
            .Rotate(t, rotateSpeed, 1.0f)
            .SetRelative()
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Incremental);
}

void EnemyBullet::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!flying) return;
    const Unit::Player* player = Unit::Player::Get();
    if (player && &other.GetGameObject() == &player->GetGameObject())
        Hit();
    else
        ImpactObstacle();
}

void EnemyBullet::Hit() {
    PlayFx();
    // Must precede Despawn, which clears Owner.
    if (Unit::Player* player = Unit::Player::Get()) player->TakeDamage(bulletDamage, Owner);
    OnHitPlayer.Invoke(*this);
    // Checked again because a listener may already have despawned the bullet. A piercing one flies
    // on and can hit again on a later contact.
    if (!piecring && flying) Despawn();
}

void EnemyBullet::PlayFx() {
    SpawnSkillEffect(hitFx, GetTransform().Position(), fxScale * parentScale);
}

void EnemyBullet::OnMaxDistance() {
    OnMaxDistanceReach.Invoke(*this);
    // The end of the path finishes piercing bullets too, unless a listener has already done so.
    if (flying) Despawn();
}

void EnemyBullet::ImpactObstacle() {
    if (!piecring) Despawn();
}

}  // namespace SkillEnemy
