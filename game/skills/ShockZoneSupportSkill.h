#pragma once
// The shock zone round the vehicle and its evolved form. Its one zone body, a child of the skill, wakes with
// the skill and ticks `baseHitPerSec` times a second, each tick with the skill's numbers as they are then;
// each activation restarts the ticks. The zone follows the vehicle and is put away when the skill retires.
#include "game/skills/ActiveSkill.h"

namespace Bullet {
class ShockZoneBullet;
}

namespace Skill {

class ShockZoneSupportSkill : public ActiveSkill {
public:
    // The skill's one zone (a child object, set up by the scene).
    Bullet::ShockZoneBullet* childBullet = nullptr;

    void ExcuteSkill() override;
    // The zone takes a new area at once, not at its next tick.
    void OnAddUpgrade() override;
    void Dispose() override;
};

}  // namespace Skill
