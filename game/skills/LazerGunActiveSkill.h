#pragma once
// The laser gun and its evolved form: once per cooldown the gun aims and lights a beam along its barrel,
// and baseBulletNumb - 1 more at random whole angles; each beam stays lit for baseDuration seconds on the
// muzzle, damaging everything along it. The evolved gun sweeps its beams about the muzzle at
// baseBulletSpeed degrees a second for baseDuration seconds.
#include <string>

#include "game/skills/ActiveSkill.h"

namespace Skill {

class LazerGunActiveSkill : public ActiveSkill {
public:
    // World units from the muzzle to a beam's start.
    float offSet = 0.3f;
    // The beams are sweeping.
    bool rotate = false;
    std::string gunSfx;

    void ExcuteSkill() override;
    // One beam from the muzzle at `angle` degrees (its length along that direction).
    virtual void ShotLazer(float angle);
    void Stop() override;

    void Configure(const Engine::JsonNode& node) override;

protected:
    // After the vehicle has moved: the beams (children of the skill) back on the muzzle, and the sweep.
    void LateUpdate() override;
};

}  // namespace Skill
