#pragma once
// The shotgun and its evolved form: once per cooldown one fan of pellets centred on the barrel. The fan
// widens with more pellets until it reaches maxSpreadAngle (grown with the area), after which the pellets
// close up.
#include <string>

#include "game/skills/ActiveSkill.h"

namespace Skill {

class ShortGunActiveSkill : public ActiveSkill {
public:
    // Preferred degrees between pellets.
    float bulletAngleDistance = 10.0f;
    // Widest fan in degrees at area scale 1.
    float maxSpreadAngle = 60.0f;
    std::string gunSfx;

    // Degrees between neighbouring pellets of a fan of `count`.
    float AngleStep(int count) const;

    void ExcuteSkill() override;
    void Configure(const Engine::JsonNode& node) override;
};

}  // namespace Skill
