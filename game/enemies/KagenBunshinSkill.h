#pragma once
// An enemy that splits into three shadows when it dies: each appears at a random spot within its size of
// where it died, an ordinary enemy (never a boss) with the dead one's multipliers, size and tint.
#include <string>

#include "game/common/Signal.h"
#include "game/enemies/EnemyAttackSkill.h"

namespace SkillEnemy {

class KagenBunshinSkill : public EnemyAttackSkill {
public:
    // The enemy kind of the shadows.
    std::string shadowPrefabs;
    // Effect where each shadow appears.
    std::string fxSkill;
    static constexpr int ShadowCount = 3;

    void OnInit() override;
    void ExcuteSkill() override;

protected:
    void OnDisable() override;

private:
    void Leave();

    Utils::Signal<Unit::Enemy&>::Id dieListener = 0;
};

}  // namespace SkillEnemy
