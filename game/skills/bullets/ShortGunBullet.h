#pragma once
// A shotgun pellet: flies straight for `duration` seconds at its speed, so its range is duration x speed.
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class ShortGunBullet : public PlayerBullet {
public:
    void ShotBullet() override;
};

}  // namespace Bullet
