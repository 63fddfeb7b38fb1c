#pragma once
// Shock waves round the vehicle and their evolved form. Once per cooldown a train of `baseHitEffect` waves
// leaves the vehicle, `baseInterval` seconds apart (shortened by the cooldown passive); each wave is a ring
// that grows to the area in `fxTime` seconds, shocking and pushing back what it reaches. The vehicle's
// destruction ends the train; waves already out finish.
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/skills/ActiveSkill.h"

namespace Skill {

class ShockWaveSupportActiveSkill : public ActiveSkill {
public:
    // Seconds between the waves of a train before the cooldown passive.
    float baseInterval = 1.0f;
    // A wave's growth against the share of its time (0..1).
    Engine::Curve scaleCurve = Engine::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    // Pool key of a wave's effect; none when it has no template.
    std::string fxShockWave;
    // Seconds a wave takes to grow.
    float fxTime = 0.4f;
    // Not read: the wave hits what it touches.
    Engine::LayerMask layerCast = 0;
    // Sound of a wave.
    std::string Sfx;

    // Seconds between two waves of a train with the current cooldown passive.
    float WaveInterval() const;

    void ExcuteSkill() override;
    // One wave now.
    virtual void ShotWave();
    void Configure(const Engine::JsonNode& node) override;

private:
    // The train as last built, started again as long as its waves and their spacing stay the same.
    Engine::Routine train_;
    int trainWaves_ = 0;
    float trainWait_ = 0.0f;
};

}  // namespace Skill
