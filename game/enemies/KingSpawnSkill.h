#pragma once
// A king that calls its guard once it is badly hurt: the first hit that leaves it below percentHpToSpawn of
// its hit points (and alive) brings numberSpawn minions in a ring around it, evenly spaced from a random
// angle, distanceToSpawn times its size away. Once per life.
#include <string>

#include "game/common/Signal.h"
#include "game/enemies/EnemyAttackSkill.h"

namespace SkillEnemy {

class KingSpawnSkill : public EnemyAttackSkill {
public:
    std::string enemyToSpawn;
    int numberSpawn = 6;
    std::string spawnFx;
    float distanceToSpawn = 2.0f;
    // Share of the hit points (0..1) below which the guard comes.
    float percentHpToSpawn = 0.3f;

    void OnInit() override;
    void ExcuteSkill() override;
    bool Executed() const { return executed; }

protected:
    void OnDisable() override;

private:
    void OnOnwerTakeDamage();
    void Leave();

    bool executed = false;
    Utils::Signal<bool, bool>::Id hitListener = 0;
};

}  // namespace SkillEnemy
