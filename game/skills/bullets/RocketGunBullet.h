#pragma once
// A rocket: flies like any bullet and explodes where it touches an enemy or where its range ends, hurting
// every enemy in its blast (the touched one only through the blast).
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class RocketGunBullet : public PlayerBullet {
public:
    void Hit(Unit::Enemy& e) override;
    void OnMaxDistance() override;
    // The blast: effect and sound here, the blast's damage over areaScale / 2, back to the pool.
    virtual void CastDamage();
};

}  // namespace Bullet
