#pragma once
// One fire bottle: it flies from the vehicle to `tarGetPos` spinning, always in range / speed seconds
// however far the throw, bursts there and leaves a burning patch (its area across) that burns everything on
// it every `interval` seconds for `duration` seconds. The patch then fades, leaves a scorch mark, and the
// bottle goes back to the pool.
#include <string>

#include "engine/core/Math.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Engine {
class GameObject;
}

namespace Bullet {

class MolotovBullet : public PlayerBullet {
public:
    // The bottle picture, hidden while the patch burns (set when the template is built).
    Engine::GameObject* icon = nullptr;
    // Degrees of spin in flight; set by the skill.
    float rotateAngle = 0.0f;
    // ---- Configuration: pool keys of the burst, of the patch fading out, and of the scorch mark ----
    std::string exploseFx;
    std::string fadeFx;
    std::string groundFx;
    // Where it lands; set by the skill.
    Engine::Vector3 tarGetPos;
    // The burning patch out on the ground while it burns.
    Pooling::PoolingObject* currentFx = nullptr;

    // Seconds of the flight.
    float FlightTime() const;

    void OnSpawn() override;
    void ShotBullet() override;
    // The landing: burst, patch and the burning timers.
    virtual void Burn();
    // One burn of everything on the patch.
    virtual void CastDamage();
    // The patch is out: fade and scorch, and back to the pool.
    virtual void EndBurn();
    void Despawn() override;
    void Configure(const Engine::JsonNode& node) override;

private:
    bool burning = false;
};

}  // namespace Bullet
