/*
 * Fits one beam's picture and its two colliders to the same length and width, then runs it on
 * timers. ShotBullet does the sizing, so it must run again whenever the range or areaScale
 * changes. The damage ticks read their box from checkCollider, while hitCollider is the shape for
 * touches.
 */
#include "game/skills/bullets/LazerGunBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/support/Helper.h"

namespace Bullet {

void LazerGunBullet::ShotBullet() {
    GetWorld().Tweens().Kill(&GetTransform());
    const float length = MaxDistance();
    const float width = areaScale;
    const Engine::Vector2 size{length, width};
    const Engine::Vector2 middle{length * 0.5f, 0.0f};
    // The scale is the wanted size over the picture's own: a width of 0.5 against 0.4 gives 1.25.
    // The checks keep a zero size from dividing.
    if (lazerIcon && iconSize.x > 0.0f && iconSize.y > 0.0f)
        lazerIcon->GetTransform().SetLocalScale({length / iconSize.x, width / iconSize.y, 1.0f});
    if (checkCollider) {
        // The box shape takes half extents, hence the halving. This collider has its own
        // transform, which is moved to the middle, while hitCollider carries the offset in its
        // shape.
        checkCollider->SetShape(Engine::ShapeDesc::Box(size * 0.5f));
        checkCollider->GetTransform().SetLocalPosition({middle.x, middle.y, 0.0f});
    }
    if (hitCollider) hitCollider->SetShape(Engine::ShapeDesc::Box(size * 0.5f, middle));

    Engine::TimerGroup& timers = Disposable();
    timers.After(duration, [this] { Despawn(); });
    // A beam without ticks only burns what enters it.
    if (interval > 0.0f) timers.Every(interval, [this] { CastDamage(); });
}

void LazerGunBullet::CastDamage() {
    if (checkCollider == nullptr) return;
    // Place and rotation are read at each tick, so the damage follows a beam that moves or turns.
    const Engine::Transform& check = checkCollider->GetTransform();
    Support::Helper::CastDamage(GetWorld(), check.Position(), checkCollider->Size(), check.Rotation(),
                                {.layerCast = layerCast, .damage = BulletDamage(), .force = pushBackForce});
}

void LazerGunBullet::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    if (node.Has("iconSize")) {
        const std::vector<float> s = node.FloatList("iconSize");
        if (s.size() == 2 && s[0] > 0.0f && s[1] > 0.0f && s[0] <= 1000.0f && s[1] <= 1000.0f) {
            iconSize = {s[0], s[1]};
        } else {
            // A bad list is reported and iconSize keeps its earlier value.
            node.ErrorAt(
                "iconSize",
                "expected [length, width] of the beam picture in world units, each above 0 and at most 1000");
        }
    }
}

}  // namespace Bullet
