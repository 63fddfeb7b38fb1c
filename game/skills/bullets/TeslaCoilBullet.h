#pragma once
// The tesla ball: it zips in straight legs between random points of the visible screen, each at least a
// third of the screen's height from where the leg starts, trailing sparks, for `chainTime` legs, and then
// goes back to the pool. Every enemy it touches on the way is shocked for its damage and push-back; the
// ball flies on.
#include "engine/core/Math.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class TeslaCoilBullet : public PlayerBullet {
public:
    // Legs still to fly; set by the skill.
    int chainTime = 0;
    // The trail of the leg under way (attached to the ball).
    Pooling::PoolingObject* trailFx = nullptr;

    // Picks tried before a destination far enough is given up on.
    static constexpr int MaxPicks = 101;

    void OnSpawn() override;
    void ShotBullet() override;
    // The next leg, or back to the pool after the last.
    virtual void NextLeg();
    // A random point of the screen at least a third of its height from the ball (within MaxPicks new
    // picks; the last one else, with an error logged).
    Engine::Vector3 PickDestination();
    // The ball shows no hit effect of its own.
    void PlayFx(Engine::Vector3 pos) override;
    void Hit(Unit::Enemy& e) override;
    void Despawn() override;

private:
    void ClearTrail();
};

}  // namespace Bullet
