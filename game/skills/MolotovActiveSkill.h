#pragma once
// Fire bottles and their evolved form. Once per cooldown a volley of `baseBulletNumb` bottles leaves the
// vehicle one every `throwInterval` seconds (shortened by the cooldown passive); they land one after
// another on a circle round the vehicle, `Maxdistance` x area away and `stepAngle` degrees apart, starting
// one step past a random whole angle drawn for the volley. A volley that would go round more than once
// closes its steps up to fit, and keeps the closer step from then on. The next activation, or the
// vehicle's destruction, cuts a volley short; bottles already thrown burn on.
#include "game/skills/ActiveSkill.h"

namespace Skill {

class MolotovActiveSkill : public ActiveSkill {
public:
    // Seconds between throws before the cooldown passive.
    float throwInterval = 0.3f;
    // Degrees between consecutive bottles.
    float stepAngle = 20.0f;
    // Degrees a bottle spins in flight.
    float angleRotate = 2700.0f;
    // Bottles thrown in the volley under way.
    int currentBulet = 0;
    // The volley's starting angle (degrees counter-clockwise from the world's right).
    int angle = 0;

    // Seconds between throws with the cooldown passive as it is now.
    float ThrowPeriod() const;

    void ExcuteSkill() override;
    // The volley's next bottle, or its end once all are out.
    virtual void Throw();
    void Configure(const Engine::JsonNode& node) override;
};

}  // namespace Skill
