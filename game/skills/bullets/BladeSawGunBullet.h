#pragma once
// A saw blade: scaled to its area, it spins for its whole life, flies out along its up axis for its range,
// hovers there for `duration` seconds grinding what lies under it every `interval`, then flies back past
// the vehicle along the line fixed when the return began and goes back to the pool. Throughout, what it
// touches takes the default hit.
#include "engine/core/Curve.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Engine {
class SpriteRenderer;
}

namespace Bullet {

class BladeSawGunBullet : public PlayerBullet {
public:
    // The spinning blade picture (a child).
    Engine::SpriteRenderer* Icon = nullptr;
    // Degrees per second of the picture's spin.
    float rotateSpeed = 360.0f;
    // Progress along the outward and the return flight against the share of the flight's time (0..1).
    Engine::Curve goCurve = Engine::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    Engine::Curve returnCurve = Engine::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    // The trigger's radius at area scale 1.
    float baseRadius = 0.3f;

    void ShotBullet() override;
    void Despawn() override;
    // Starts the flight back past the vehicle.
    virtual void ReturnToPlayer();
    // One grind while hovering: every enemy under the blade.
    virtual void CastDamage();
    void Configure(const Engine::JsonNode& node) override;

private:
    // Moves the blade from where it is to `to` at BulletSpeed units per second, eased by `curve`.
    void Fly(Engine::Vector3 to, const Engine::Curve& curve, std::function<void()> arrived);
    // The blade's place at `progress` (0..1) of the flight under way.
    void FlyTo(float progress);
    void OnArrived();

    // The flight under way (a blade makes one at a time: a new one begins where the last ended).
    Engine::Vector3 flightFrom{};
    Engine::Vector3 flightTo{};
    const Engine::Curve* flightCurve = nullptr;
};

}  // namespace Bullet
