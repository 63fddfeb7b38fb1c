/*
 * Lays out a link on each InitBullet, fitting its picture and trigger to distance and areaScale,
 * then shocks along it on a repeating timer. Nothing here flies or despawns it, so it lasts until
 * its owner returns it. distance must be set before InitBullet, which uses it at once.
 */
#include "game/skills/bullets/ZeusSpearChainLightning.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/support/AnimationEffect.h"
#include "game/support/Helper.h"

namespace Bullet {

void ZeusSpearChainLightning::ShotBullet() {
    GetWorld().Tweens().Kill(&GetTransform());
    if (linkFx) linkFx->PlayFx();
    if (lightningIcon && iconLength > 0.0f) {
        Engine::Transform& icon = lightningIcon->GetTransform();
        const Engine::Vector3 s = icon.LocalScale();
        // A link 6 long with a picture 2 long gets an x scale of 3.
        icon.SetLocalScale({distance / iconLength, s.y, s.z});
    }
    const Engine::Vector2 size{distance, areaScale};
    // The box takes half sizes: a link 6 by 1 gives 3 by 0.5, centred 3 units along its axis.
    if (hitCollider) hitCollider->SetShape(Engine::ShapeDesc::Box(size * 0.5f, {distance * 0.5f, 0.0f}));
    Engine::TimerGroup& timers = Disposable();
    // Without this, a second InitBullet would add a second run of shocks.
    timers.Dispose();
    if (interval > 0.0f) timers.Every(interval, [this] { CastDamage(); });
}

Engine::Vector3 ZeusSpearChainLightning::Middle() const {
    const Engine::Transform& t = GetTransform();
    return t.Position() + Engine::Vector3(t.Right() * (distance * 0.5f));
}

void ZeusSpearChainLightning::CastDamage() {
    BulletHelper::PlaySfx(hitSfx);
    Support::Helper::CastDamage(GetWorld(), Middle(), Engine::Vector2{distance, areaScale},
                                GetTransform().Rotation(),
                                {.layerCast = layerCast, .damage = BulletDamage(), .force = pushBackForce,
                                 .shocked = true});
}

void ZeusSpearChainLightning::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    // The lower bound keeps the divisor in ShotBullet above zero.
    iconLength = node.Float("iconLength", iconLength, false, 0.001f, 1000.0f);
}

}  // namespace Bullet
