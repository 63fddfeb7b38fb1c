#pragma once
// An enemy that calls down another when it dies: the new enemy drops from one screen height above the
// spot, without walking or being knocked back on the way, lands there half a second later and then walks
// on. It is started with the dead enemy's boss flag, multipliers and size, so a boss calls down a boss.
#include <string>

#include "game/common/Signal.h"
#include "game/enemies/EnemyAttackSkill.h"

namespace SkillEnemy {

class CallHuckBusterSkill : public EnemyAttackSkill {
public:
    // The enemy kind called down.
    std::string huckBuster;
    // Effects where it died (as the call goes out) and where the new one lands.
    std::string fxExplose1;
    std::string fxExplose2;
    // Seconds of the drop.
    static constexpr float DropTime = 0.5f;

    void OnInit() override;
    void ExcuteSkill() override;

protected:
    void OnDisable() override;

private:
    void Leave();

    Utils::Signal<Unit::Enemy&>::Id dieListener = 0;
};

}  // namespace SkillEnemy
