#pragma once
// The shock zone round the vehicle: one body, a child of its skill, live for as long as the skill is held.
// Each InitBullet is one tick: the zone takes its area as its size and every enemy inside it (radius half
// the area) takes the tick's damage and push-back. Touching the zone does nothing by itself.
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class ShockZoneBullet : public PlayerBullet {
public:
    // The zone's picture (a child).
    Engine::Transform* childFx = nullptr;

    void ShotBullet() override;
    void Hit(Unit::Enemy& e) override;
};

}  // namespace Bullet
