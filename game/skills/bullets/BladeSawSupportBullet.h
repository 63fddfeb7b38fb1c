#pragma once
// A saw blade orbiting the vehicle. Spawned at its skill's centre and turned to its place in the ring, it
// grows from a tenth of its size to its area in half a second while it slides out along its own right axis
// to the orbit (range × area) in one second; there it rides its skill's turn for `duration` seconds, then
// shrinks and slides back to the centre in half a second and goes back to the pool. The picture spins all
// the while. What it touches takes the default hit.
#include "game/skills/bullets/PlayerBullet.h"

namespace Engine {
class Transform;
}

namespace Bullet {

class BladeSawSupportBullet : public PlayerBullet {
public:
    // Degrees per second of the blade picture's spin.
    float RotateSpeed = 360.0f;
    // The blade picture (a child).
    Engine::Transform* Icon = nullptr;
    // The trigger's radius at scale 1.
    float baseRadius = 0.3f;

    // Seconds the blade takes to grow and to shrink, and to reach its orbit.
    static constexpr float GrowTime = 0.5f;
    static constexpr float OutTime = 1.0f;
    static constexpr float BackTime = 0.5f;
    static constexpr float SmallScale = 0.1f;

    void ShotBullet() override;
    void Despawn() override;
    // Shrinks back into the centre, then returns to the pool.
    virtual void Recall();
    void Configure(const Engine::JsonNode& node) override;

private:
    void ScaleTo(float to, float seconds);
    void SetSize(float scale);
};

}  // namespace Bullet
