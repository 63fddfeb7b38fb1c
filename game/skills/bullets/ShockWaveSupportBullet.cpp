/*
 * Grows a ring with one tween from 0 to 1, turning each eased share into a size that sets the
 * body's scale and the trigger's radius together. An enemy contact does not end the wave; the
 * tween's completion does.
 */
#include "game/skills/bullets/ShockWaveSupportBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/Enemy.h"

namespace Bullet {

void ShockWaveSupportBullet::SetSize(float scale) {
    GetTransform().SetLocalScale({scale, scale, scale});
    if (trigger) trigger->SetRadius(baseRadius * scale);
}

float ShockWaveSupportBullet::Ease(float share) const {
    static const Engine::Curve straight = Engine::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    const Engine::Curve& curve = scaleEase ? *scaleEase : straight;
    // A curve without keys counts as straight growth.
    return curve.Empty() ? share : curve.Evaluate(share);
}

void ShockWaveSupportBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    GetWorld().Tweens().Kill(&t);
    SetSize(SmallScale);
    // For a target of 2, an eased share of 0.5 gives 0.1 + 1.9 * 0.5 = 1.05.
    const float to = areaScale;
    GetWorld()
        .Tweens()
        .Value(0.0f, 1.0f, scaleTime,
               [this, to](float p) { SetSize(SmallScale + (to - SmallScale) * Ease(p)); })
        .SetEase(Engine::Ease::Linear)
        .SetTarget(&t)
        .OnComplete([this] { Despawn(); });
}

void ShockWaveSupportBullet::Hit(Unit::Enemy& e) {
    e.TakeDamage(bulletDamage, pushBackForce, nullptr, true, true);
}

}  // namespace Bullet
