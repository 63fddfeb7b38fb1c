#pragma once
// Base of the special skills some enemies and bosses carry on their object (shooting, teleporting,
// summoning...). The enemy initialises its skills in order with the numbers of the matching entry of its
// stats and gives them its per-frame update.
#include "engine/core/Component.h"

namespace Unit {
class Enemy;
}

namespace SkillEnemy {

class EnemyAttackSkill : public Engine::Component {
public:
    // Stores the numbers, then OnInit().
    virtual void Init(Unit::Enemy& owner, float skillDamage, float skillBulletSpeed, float scale) {
        Owner = &owner;
        damage = skillDamage;
        bulletSpeed = skillBulletSpeed;
        parentScale = scale;
        OnInit();
    }
    virtual void OnInit() {}
    virtual void OnUpdate(float /*t*/) {}
    virtual void ExcuteSkill() = 0;

    Unit::Enemy* Owner = nullptr;
    float damage = 0.0f;
    float bulletSpeed = 0.0f;
    float parentScale = 1.0f;
};

}  // namespace SkillEnemy
