#pragma once
// The tesla ball and its evolved form: once per cooldown `baseBulletNumb` balls leave the vehicle, each to
// fly `baseHitEffect` legs across the screen, shocking what they pass. Balls already out finish their legs
// whatever becomes of the skill.
#include "game/skills/ActiveSkill.h"

namespace Skill {

class TeslaCoilSupportActiveSkill : public ActiveSkill {
public:
    void ExcuteSkill() override;
};

}  // namespace Skill
