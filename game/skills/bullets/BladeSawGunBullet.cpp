/*
 * Drives a saw blade through a chain of callbacks: ShotBullet flies it out, OnArrived starts the
 * hover timers, ReturnToPlayer flies it back and Despawn ends it. Both flights go through Fly,
 * which stores the ends and curve in the flight fields for FlyTo to read on each tween step. Since
 * there is one set of these fields, a flight must end before the next begins. The spin is a
 * separate tween on the picture's own transform.
 */
#include "game/skills/bullets/BladeSawGunBullet.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/Player.h"
#include "game/skills/bullets/BulletHelper.h"

namespace Bullet {

void BladeSawGunBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    Engine::TweenManager& tweens = GetWorld().Tweens();
    // Clears tweens left on this transform, so an old flight cannot pull the blade about or fire
    // its arrival callback.
    tweens.Kill(&t);
    t.SetLocalScale({areaScale, areaScale, areaScale});
    // Colliders keep their own size: the trigger grows with the blade by hand.
    if (trigger) trigger->SetRadius(baseRadius * areaScale);
    if (Icon) {
        Engine::Transform& icon = Icon->GetTransform();
        tweens.Kill(&icon);
        // A thousand turns at a set speed: at 360 degrees a second the spin lasts 1000 s, so it is
        // Despawn that normally ends it.
        tweens.Rotate(icon, icon.Rotation() + 360.0f * 1000.0f, rotateSpeed)
            .SetSpeedBased()
            .SetEase(Engine::Ease::Linear);
    }
    Fly(t.Position() + Engine::Vector3(t.Up() * MaxDistance()), goCurve, [this] { OnArrived(); });
}

void BladeSawGunBullet::OnArrived() {
    // With no hover time the blade turns back at once and no grind takes place.
    if (duration <= 0.0f) {
        ReturnToPlayer();
        return;
    }
    Engine::TimerGroup& timers = Disposable();
    timers.After(duration, [this] { ReturnToPlayer(); });
    // A blade without ticks only hovers: a zero interval would grind without end.
    if (interval > 0.0f) timers.Every(interval, [this] { CastDamage(); });
}

void BladeSawGunBullet::ReturnToPlayer() {
    const Engine::Vector3 pos = GetTransform().Position();
    Engine::Vector3 dir{};
    // Without a player, or with the blade exactly on it, dir stays zero. The return then covers no
    // distance, takes no time and leads straight to Despawn.
    if (const Unit::Player* player = Unit::Player::Get()) {
        const Engine::Vector3 d = player->GetTransform().Position() - pos;
        const float length = d.Magnitude();
        if (length >= 0.00001f) dir = d / length;
    }
    // Drops the hover timers, so the grind does not go on ticking during the flight back.
    Disposable().Dispose();
    // Three ranges carry the blade well past the player: at a range of 5 it flies 15 units, ending
    // 10 beyond a player who is 5 away.
    Fly(pos + dir * (MaxDistance() * 3.0f), returnCurve, [this] { Despawn(); });
}

void BladeSawGunBullet::Fly(Engine::Vector3 to, const Engine::Curve& curve, std::function<void()> arrived) {
    Engine::Transform& t = GetTransform();
    const Engine::Vector3 from = t.Position();
    const float speed = BulletSpeed();
    const float distance = Engine::Vector3::Distance(from, to);
    // 10 units at speed 5 take 2 s. A speed of zero or less gives a time of 0 instead of a
    // division by zero.
    const float time = speed > 0.0f ? distance / speed : 0.0f;
    flightFrom = from;
    flightTo = to;
    // Only the address is kept, so the curve must outlast the flight; goCurve and returnCurve do,
    // being members of the blade.
    flightCurve = &curve;
    GetWorld()
        .Tweens()
        .Value(0.0f, 1.0f, time, [this](float p) { FlyTo(p); })
        .SetEase(Engine::Ease::Linear)
        .SetTarget(&t)
        .OnComplete(std::move(arrived));
}

void BladeSawGunBullet::FlyTo(float progress) {
    // Unclamped, so a curve may overshoot: a value of 1.1 on a 10-unit flight puts the blade 11
    // units out.
    GetTransform().SetPosition(Engine::Vector3::LerpUnclamped(
        flightFrom, flightTo, flightCurve ? flightCurve->Evaluate(progress) : progress));
}

void BladeSawGunBullet::CastDamage() {
    // The grind has its own radius, half the area scale, apart from the trigger's baseRadius: at
    // areaScale 2 it reaches 1 unit.
    BulletHelper::CastDamage(GetWorld(), GetTransform().Position(), areaScale * 0.5f,
                             {.layerCast = layerCast,
                              .damage = BulletDamage(),
                              .force = pushBackForce,
                              .fxHit = hitFx,
                              .fxScale = fxScale},
                             hitSfx);
}

void BladeSawGunBullet::Despawn() {
    if (Icon) GetWorld().Tweens().Kill(&Icon->GetTransform());
    PlayerBullet::Despawn();
}

void BladeSawGunBullet::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    rotateSpeed = node.Float("rotateSpeed", rotateSpeed);
    if (node.Has("goCurve")) goCurve = Engine::Curve::FromJson(node["goCurve"]);
    if (node.Has("returnCurve")) returnCurve = Engine::Curve::FromJson(node["returnCurve"]);
}

}  // namespace Bullet
