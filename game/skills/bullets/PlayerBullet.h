#pragma once
// The base of every pooled body a skill spawns: projectiles, saws, bottles, beams, towers, zones. The skill
// hands it its numbers (InitBullet), which starts it; by default it flies straight along its up axis for its
// range at its speed and is returned at the end. While live, an enemy touching its trigger is hit: effect,
// damage, and unless the bullet pierces, back to the pool.
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/support/PoolingObject.h"

namespace Engine {
class Collider2D;
class CircleCollider2D;
}  // namespace Engine
namespace Unit {
class Enemy;
}

namespace Bullet {

class PlayerBullet : public Pooling::PoolingObject {
public:
    // ---- Set by InitBullet ----
    float areaScale = 1.0f;
    // ---- Configuration ----
    // A contact with a collider that is not an enemy ends the bullet (unless piercing).
    bool CanImpactObstacle = false;
    // Pool key of the effect spawned where the bullet hits; empty: none.
    std::string hitFx;
    // Sound id played on a hit; empty: none.
    std::string hitSfx;
    float fxScale = 1.0f;
    // Layers that the bullet's area damage searches.
    Engine::LayerMask layerCast = 0;
    // Survives hits and contacts.
    bool piercing = false;
    // ---- Set by InitBullet ----
    float pushBackForce = 0.0f;
    float bulletDamage = 0.0f;
    float bulletSpeed = 0.0f;
    float maxDistance = 0.0f;
    float duration = 0.0f;
    float interval = 0.0f;
    // Live: contacts count only while this is true.
    bool IsInitilize = false;

    // The bullet's trigger (set when the template is built).
    Engine::CircleCollider2D* trigger = nullptr;

    float BulletDamage() const { return GetBulletDamage(); }
    float BulletSpeed() const { return GetBulletSpeed(); }
    float MaxDistance() const { return GetMaxDistance(); }
    float PushBackForce() const { return pushBackForce; }
    float AreaScale() const { return areaScale; }
    float Duration() const { return duration; }
    float Interval() const { return interval; }

    void OnSpawn() override;
    void Despawn() override;

    // Stores the numbers, goes live and starts the flight (ShotBullet).
    virtual void InitBullet(float _bulletDamage, float _pushBackForce, float _bulletSpeed,
                            float _bulletMaxdistance, float _areaScale, float _duration, float _interval);
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    // The hit effect at `pos` and the hit sound.
    virtual void PlayFx(Engine::Vector3 pos);
    virtual void Hit(Unit::Enemy& e);
    virtual void ImpactObstacle();
    // Default flight: straight along the up axis for MaxDistance at BulletSpeed units per second.
    virtual void ShotBullet();
    virtual void OnMaxDistance();

    // Reads this class's configuration from a template record of content/weapons.json (layer names of
    // "layerCast" through the world's physics); faults go to the node's list.
    virtual void Configure(const Engine::JsonNode& node);

protected:
    virtual float GetBulletDamage() const { return bulletDamage; }
    virtual float GetBulletSpeed() const { return bulletSpeed; }
    virtual float GetMaxDistance() const { return maxDistance; }
};

}  // namespace Bullet
