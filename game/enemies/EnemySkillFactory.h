#pragma once
// Makes the enemy skill component that a content record names, with the record's numbers.
#include "game/enemies/EnemySkillConfig.h"

namespace Engine {
class GameObject;
}

namespace SkillEnemy {

class EnemyAttackSkill;

class EnemySkillFactory {
public:
    // The component of the record's class added to `go`, configured; null for an unknown class.
    static EnemyAttackSkill* AddSkill(Engine::GameObject& go, const Data::EnemySkillConfig& config);
};

}  // namespace SkillEnemy
