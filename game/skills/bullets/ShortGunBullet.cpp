/*
 * Flies a pellet for a fixed time and leaves maxDistance out of its range.
 */
#include "game/skills/bullets/ShortGunBullet.h"

#include "engine/core/World.h"

namespace Bullet {

void ShortGunBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    GetWorld().Tweens().Kill(&t);
    // At speed 20 for 0.3 seconds it covers 6 units.
    const Engine::Vector3 end = t.Position() + Engine::Vector3(t.Up() * (duration * BulletSpeed()));
    GetWorld().Tweens().Move(t, end, duration).SetEase(Engine::Ease::Linear).OnComplete([this] {
        OnMaxDistance();
    });
}

}  // namespace Bullet
