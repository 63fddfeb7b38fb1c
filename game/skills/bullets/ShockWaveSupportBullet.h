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
    Engine::Curve scaleEase = Engine::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    // The trigger's radius at scale 1.
    float baseRadius = 0.5f;

    static constexpr float SmallScale = 0.1f;

    void ShotBullet() override;
    void Hit(Unit::Enemy& e) override;

private:
    void SetSize(float scale);
};

}  // namespace Bullet
