#pragma once
// Gravity towers and their evolved form. Once per cooldown a ring of towers is planted round the vehicle at
// the range (grown with the area passive), evenly spaced in whole degrees from a random start; the towers
// stay where they are put, pull and hurt, and implode at the end of their time.
#include "game/skills/ActiveSkill.h"

namespace Skill {

class GravityTowerActiveSkill : public ActiveSkill {
public:
    void ExcuteSkill() override;
    // Degrees between neighbouring towers of a ring of `count`: whole degrees, so 7 towers are 51° apart.
    static int AngleStep(int count) { return count > 0 ? 360 / count : 0; }
};

}  // namespace Skill
