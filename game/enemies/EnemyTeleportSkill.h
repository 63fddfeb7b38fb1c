#pragma once
// An enemy that vanishes in smoke when it is hit and reappears a short jump away in a random direction; it
// can do so again only after its cooldown.
#include <string>

#include "game/common/Signal.h"
#include "game/enemies/EnemyAttackSkill.h"

namespace SkillEnemy {

class EnemyTeleportSkill : public EnemyAttackSkill {
public:
    float cooldown = 3.0f;
    // The jump, in units at scale 1.
    float DistanceTele = 2.0f;
    // Effect pool key, played where it leaves and where it arrives.
    std::string smokeFx;

    void OnInit() override;
    void ExcuteSkill() override;
    bool Ready() const { return ready; }

protected:
    void OnDisable() override;

private:
    void OnOwnerTakeHit();
    void Leave();

    bool ready = true;
    Utils::Signal<bool, bool>::Id hitListener = 0;
};

}  // namespace SkillEnemy
