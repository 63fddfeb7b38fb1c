#pragma once
// Base of the special skills some enemies and bosses carry (shooting, teleporting, summoning...). Each sits
// on a child object of its enemy, so "the skill's position" is the enemy's. The enemy initialises its
// skills in order with the numbers of the matching entry of its stats and gives them its per-frame update;
// the skills then run on their own game-time timers and on the enemy's callbacks, and stop (timers gone,
// callbacks left) when the enemy goes back to its pool.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Timers.h"

namespace Engine {
class CircleCollider2D;
class Collider2D;
}  // namespace Engine
namespace Unit {
class Enemy;
}

namespace SkillEnemy {

class EnemyAttackSkill : public Engine::Component {
public:
    // ---- Configuration ----
    // Pool key of the bullet it fires (the shooters').
    std::string bulletPrefabs;
    // A circular trigger area around the enemy (none unless the kind asks for one); its radius is half of
    // detectRange.
    Engine::CircleCollider2D* enemyRange = nullptr;
    float detectRange = 0.0f;

    // ---- Set by Init ----
    float damage = 0.0f;
    float bulletSpeed = 0.0f;
    float parentScale = 1.0f;
    Unit::Enemy* Owner = nullptr;

    // Stores the numbers, sizes the range area, then OnInit().
    virtual void Init(Unit::Enemy& owner, float skillDamage, float skillBulletSpeed, float scale);
    virtual void OnInit() {}
    virtual void OnUpdate(float /*t*/) {}
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
    virtual void OnTargetInRange() {}
    virtual void OnTargetOutRange() {}
    virtual void ExcuteSkill() = 0;

    Engine::Vector3 Position() const;

protected:
    // Stops every timer of the skill; members that listen to their owner leave it first.
    void OnDisable() override;
    void OnDestroy() override;
    // The skill's running timers, released with the skill.
    Engine::TimerGroup& Timers();

private:
    std::unique_ptr<Engine::TimerGroup> timers;
};

}  // namespace SkillEnemy
