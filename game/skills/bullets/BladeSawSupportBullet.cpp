/*
 * Moves an orbiting blade out, holds it and brings it back, all in its parent's local space, so
 * the parent's turning carries it round. ShotBullet runs growth, slide and spin side by side; the
 * end of the slide starts the duration timer, which calls Recall, and the end of that slide calls
 * Despawn. Size changes go through SetSize so that picture and trigger stay matched.
 */
#include "game/skills/bullets/BladeSawSupportBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace Bullet {

void BladeSawSupportBullet::SetSize(float scale) {
    GetTransform().SetLocalScale({scale, scale, scale});
    // Colliders keep their own size: the trigger follows the blade's scale by hand.
    if (trigger) trigger->SetRadius(baseRadius * scale);
}

void BladeSawSupportBullet::ScaleTo(float to, float seconds) {
    Engine::Transform& t = GetTransform();
    // Starting from the present scale avoids a jump; x will do because SetSize keeps the axes
    // equal.
    const float from = t.LocalScale().x;
    GetWorld()
        .Tweens()
        .Value(from, to, seconds, [this](float s) { SetSize(s); })
        .SetEase(Engine::Ease::Linear)
        .SetTarget(&t);
}

void BladeSawSupportBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    Engine::TweenManager& tweens = GetWorld().Tweens();
    tweens.Kill(&t);
    SetSize(SmallScale);
    ScaleTo(areaScale, GrowTime);
    // The blade's place in the ring is its turn within its skill, which carries the whole ring round.
    const Engine::Vector2 out = Engine::Vector2::FromAngle(t.LocalRotation());
    // A local rotation of 90 degrees gives the direction (0, 1); with range 2 and area 1.5 the
    // blade stops 3 units up. The duration starts on arrival, so 3 s in orbit make 1 + 3 + 0.5 =
    // 4.5 s in all.
    tweens.MoveLocal(t, Engine::Vector3(out * (MaxDistance() * areaScale)), OutTime)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] { Disposable().After(duration, [this] { Recall(); }); });
    if (Icon) {
        tweens.Kill(Icon);
        tweens.Rotate(*Icon, Icon->Rotation() + 360.0f * 1000.0f, RotateSpeed)
            .SetSpeedBased()
            .SetEase(Engine::Ease::Linear);
    }
}

void BladeSawSupportBullet::Recall() {
    Engine::Transform& t = GetTransform();
    // Shrinking and sliding share BackTime, so the blade reaches its smallest size as it reaches
    // the centre.
    ScaleTo(SmallScale, BackTime);
    GetWorld()
        .Tweens()
        .MoveLocal(t, Engine::Vector3{}, BackTime)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] { Despawn(); });
}

void BladeSawSupportBullet::Despawn() {
    // The spin is bound to the picture's transform, not the blade's, and has to be stopped
    // separately before the blade goes back.
    if (Icon) GetWorld().Tweens().Kill(Icon);
    PlayerBullet::Despawn();
}

void BladeSawSupportBullet::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    RotateSpeed = node.Float("RotateSpeed", RotateSpeed);
}

}  // namespace Bullet
