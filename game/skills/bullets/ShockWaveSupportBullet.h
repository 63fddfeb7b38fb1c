#pragma once
// One shock wave: a ring that grows round its skill from a tenth of its size to its area in `scaleTime`
// seconds along `scaleEase`, then goes back to the pool. Every enemy it reaches on the way takes the wave's
// damage and push-back with the electric hit; the ring goes on through them.
#include "engine/core/Curve.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class ShockWaveSupportBullet : public PlayerBullet {
public:
    // Set by the skill before InitBullet.
    float scaleTime = 0.4f;
    // The skill's own curve, which outlives its waves; none for a straight growth.
    const Engine::Curve* scaleEase = nullptr;
    // The trigger's radius at scale 1.
    float baseRadius = 0.5f;

    static constexpr float SmallScale = 0.1f;

    void ShotBullet() override;
    void Hit(Unit::Enemy& e) override;

private:
    void SetSize(float scale);
    // The growth at `share` (0..1) of the wave's time.
    float Ease(float share) const;
};

}  // namespace Bullet
