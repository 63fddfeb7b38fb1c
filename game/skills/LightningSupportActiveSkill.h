#pragma once
// Lightning strikes and their evolved form. Once per cooldown `baseBulletNumb` strikes are called down on
// random points of the visible screen (kept half a unit inside its sides and a unit and a half inside its
// top and bottom), each starting straight above its point, a screen's height and two units higher. The
// strikes fall on where they were aimed, wherever the vehicle has gone since.
#include "game/skills/ActiveSkill.h"

namespace Skill {

class LightningSupportActiveSkill : public ActiveSkill {
public:
    void ExcuteSkill() override;
    // One strike now.
    virtual void Strike();
};

}  // namespace Skill
