#pragma once
// A pooled enemy shot. It flies in a straight line at its speed to a point fixed when it is fired (the
// vehicle's position then, or maxDistance towards it) and vanishes there: it does not follow the vehicle, so
// a vehicle that moves away is missed. Its trigger lies on the "EnemyBullet" physics layer, which meets the
// vehicle: touching the vehicle hurts it; a piercing bullet flies on, any other goes back to its pool on the
// first thing it touches.
#include <string>

#include "engine/core/Math.h"
#include "game/common/Signal.h"
#include "game/support/PoolingObject.h"

namespace Engine {
class Collider2D;
}
namespace Unit {
class Enemy;
}

namespace SkillEnemy {

class EnemyBullet : public Pooling::PoolingObject {
public:
    // ---- Configuration ----
    // Effect where it hits (pool key; empty: none) and its scale.
    std::string hitFx;
    float fxScale = 1.0f;
    // Passes through what it hits.
    bool piecring = false;
    bool isRotate = false;
    // Degrees per second while isRotate.
    float rotateSpeed = 0.0f;

    // ---- Set by InitBullet ----
    float bulletSpeed = 0.0f;
    float bulletDamage = 0.0f;
    float maxDistance = 0.0f;
    float parentScale = 1.0f;
    Unit::Enemy* Owner = nullptr;

    Utils::Signal<EnemyBullet&> OnHitPlayer;
    Utils::Signal<EnemyBullet&> OnMaxDistanceReach;

    void OnSpawn() override;
    void Despawn() override;

    // Stores the numbers and fires (ShotBullet).
    virtual void InitBullet(float damage, float speed, Unit::Enemy* owner, float maxDistance, float scale);
    // Flies to the vehicle's position of this moment, or maxDistance towards it; back to the pool there.
    virtual void ShotBullet();
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    // The vehicle is hit: effect, damage, and unless piercing, back to the pool.
    virtual void Hit();
    virtual void PlayFx();
    virtual void OnMaxDistance();
    // Anything else touched: back to the pool unless piercing.
    virtual void ImpactObstacle();

    // Live between InitBullet and its return: contacts count only then.
    bool IsFlying() const { return flying; }
    // Where it is flying to.
    Engine::Vector3 Destination() const { return destination; }

private:
    bool flying = false;
    Engine::Vector3 destination{};
};

}  // namespace SkillEnemy
