#pragma once
// A patch of burning ground: scaled to its area, it stays where it was put for `duration` seconds and burns
// what stands on it every `interval`. Its landing flash (hitFx) is put out at the first burn.
#include "game/skills/bullets/PlayerBullet.h"

namespace Pooling {
class PoolingObject;
}

namespace Bullet {

class FlameGunEvoleGroundBurn : public PlayerBullet {
public:
    // The landing flash it spawned, until the first burn puts it out.
    Pooling::PoolingObject* fx = nullptr;

    void ShotBullet() override;
    // The patch shows no hit effect of its own.
    void PlayFx(Engine::Vector3 pos) override;
    // One burn: every enemy on the patch.
    virtual void CastDamage();
    void Despawn() override;
};

}  // namespace Bullet
