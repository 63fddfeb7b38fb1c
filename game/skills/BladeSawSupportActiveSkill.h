#pragma once
// Orbiting saw blades and their evolved form. Once per cooldown a ring of blades opens round the vehicle,
// evenly spaced; the skill's object turns at `baseBulletSpeed` degrees per second and carries the ring round
// with it. The ring's radius is the range times the area, and the range already grows with the area
// passive, so the orbit widens with the square of it.
#include "game/skills/ActiveSkill.h"

namespace Skill {

class BladeSawSupportActiveSkill : public ActiveSkill {
public:
    void ExcuteSkill() override;

protected:
    void Update() override;
};

}  // namespace Skill
