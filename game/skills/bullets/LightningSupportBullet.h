#pragma once
// One lightning strike: it waits a second (its landing point marked, when it shows a warning), falls
// straight onto `tarPos` in `timeFly` seconds (faster with the bullet-speed passive), and there flashes
// and hits everything in its circle (half its area across) with its damage and push-back. Then it goes
// back to the pool.
#include <string>

#include "engine/core/Math.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class LightningSupportBullet : public PlayerBullet {
public:
    // Where it lands; set by the skill before InitBullet.
    Engine::Vector3 tarPos;
    // ---- Configuration ----
    // Seconds of the fall before the speed passive.
    float timeFly = 0.5f;
    // Marks the landing point while the strike is on its way.
    bool showWarning = true;
    // Pool key of the mark.
    std::string ringWarning;
    // The mark out on the ground, until the strike lands.
    Pooling::PoolingObject* warningObj = nullptr;

    // Seconds the fall takes with the player's bullet-speed passive as it is now.
    float FallTime() const;

    void OnSpawn() override;
    void ShotBullet() override;
    // The landing: the flash, the sound and the hit.
    virtual void Strike();
    void Despawn() override;
    void Configure(const Engine::JsonNode& node) override;

private:
    void ClearWarning();
};

}  // namespace Bullet
