#pragma once
// A cannon shell: the enemy it touches takes the full hit and then a blast of a share of it that also
// reaches the enemies around. A shell that flies its whole range without touching anything just ends.
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class CanonGunBullet : public PlayerBullet {
public:
    // The blast's share of the hit damage.
    float ExploseDamageMulti = 0.5f;

    void Hit(Unit::Enemy& e) override;
    // The blast around the shell.
    virtual void CastDamage();
    void Configure(const Engine::JsonNode& node) override;
};

}  // namespace Bullet
