#pragma once
// A gravity tower, left where it was placed. Sized to its area, it pulls and hurts every enemy within half
// its area every `interval` seconds, and an enemy touching its core is hit and pulled too. After `duration`
// seconds it collapses to a tenth of its size over `lastWaveScaleTime` seconds and ends with one last pull,
// `lastWaveMultiple` times as strong, then goes back to the pool. Its two pictures spin in opposite senses.
#include "engine/core/Curve.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Bullet {

class GravityTower : public PlayerBullet {
public:
    // The two spinning pictures (children; either may be absent).
    Engine::Transform* Icon1 = nullptr;
    Engine::Transform* Icon2 = nullptr;
    // Degrees per second of each picture's spin.
    float rotateSpeed1 = 360.0f;
    float rotateSpeed2 = 360.0f;
    // Damage and pull of the final collapse, as a multiple of a tick's.
    float lastWaveMultiple = 1.0f;
    // Share of the collapse against its share of the collapse's time (0..1), and its seconds.
    Engine::Curve lastWaveScaleCurve = Engine::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    float lastWaveScaleTime = 1.0f;
    // The trigger's radius at scale 1.
    float baseRadius = 0.12f;

    static constexpr float SmallScale = 0.1f;

    void ShotBullet() override;
    void Hit(Unit::Enemy& e) override;
    void Despawn() override;
    // One pull: every enemy within half the area.
    virtual void Tick();
    // The collapse and the last pull.
    virtual void Implode();
    void Configure(const Engine::JsonNode& node) override;

private:
    void SetSize(float scale);
    void Pull(float damage, float force, const std::string& sfx);
};

}  // namespace Bullet
