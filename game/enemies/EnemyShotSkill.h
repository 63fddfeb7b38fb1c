#pragma once
// An enemy that shoots at the vehicle on its timer: each shot is a pooled bullet fired from the enemy at the
// vehicle's position of that moment, with the skill's damage and speed.
#include "game/enemies/EnemyTimerAttackSkill.h"

namespace SkillEnemy {

class EnemyShotSkill : public EnemyTimerAttackSkill {
public:
    // How far its bullets fly towards the vehicle; 0: exactly to where the vehicle stood.
    float maxDistance = 0.0f;

    void ExcuteSkill() override;
};

}  // namespace SkillEnemy
