/*
 * Stores what the owner hands over, turns trigger contacts into range callbacks and ties the
 * timers to the component's life.
 */
#include "game/enemies/EnemyAttackSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace SkillEnemy {

void EnemyAttackSkill::Init(Unit::Enemy& owner, float skillDamage, float skillBulletSpeed, float scale) {
    Owner = &owner;
    damage = skillDamage;
    bulletSpeed = skillBulletSpeed;
    parentScale = scale;
    if (enemyRange) enemyRange->SetRadius(detectRange * 0.5f);
    // Comes last because overrides of OnInit may read the owner, numbers and scale set above.
    OnInit();
}

void EnemyAttackSkill::OnTriggerEnter2D(Engine::Collider2D& /*other*/) {
    OnTargetInRange();
}

void EnemyAttackSkill::OnTriggerExit2D(Engine::Collider2D& /*other*/) {
    OnTargetOutRange();
}

Engine::Vector3 EnemyAttackSkill::Position() const {
    return GetTransform().Position();
}

void EnemyAttackSkill::OnDisable() {
    // Only the timers stop here; the group object itself is kept until OnDestroy.
    if (timers) timers->Dispose();
}

void EnemyAttackSkill::OnDestroy() {
    timers.reset();
}

Engine::TimerGroup& EnemyAttackSkill::Timers() {
    // Created on first use, so a skill without timers never allocates a group.
    if (!timers) timers = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
    return *timers;
}

}  // namespace SkillEnemy
