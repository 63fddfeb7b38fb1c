#pragma once
// The burst guns: machine gun, rocket gun, cannon and saw launcher, and their evolved forms. Once per
// cooldown the vehicle aims, and a burst of single shots leaves the muzzle one after another along the aim
// taken at its start, each with a little random spread and offset. What sets the guns apart is the template
// they fire.
#include <string>

#include "engine/core/Math.h"
#include "game/skills/ActiveSkill.h"

namespace Skill {

class ShotBulletActiveSkill : public ActiveSkill {
public:
    // Half-width in degrees of each shot's random spread.
    float randomAngle = 10.0f;
    // Largest random offset of a shot's start from the muzzle, world units.
    float randomOffset = 0.2f;
    // Preferred seconds between the shots of a burst.
    float minTimeShot = 0.1f;
    // Shots fired in the current burst.
    int currentBullet = 0;
    std::string gunSfx;

    // The burst fits into 80 % of the cooldown.
    float maxTimeShot() const { return baseCooldown * 0.8f; }
    // Seconds between the shots of a burst.
    float ShotInterval() const;

    void ExcuteSkill() override;
    virtual void ShotBullet(float angle);
    virtual void ShotBullet(Engine::Vector3 pos, float angle);

    void Configure(const Engine::JsonNode& node) override;
};

}  // namespace Skill
