#pragma once
// The evolved shotgun's pellet: the default flight over the gun's range and the default hit.
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class ShortGunEvoleBullet : public PlayerBullet {};

}  // namespace Bullet
