/*
 * Runs a tower on two timers: a repeating Tick and a single Implode. Both deal their area damage
 * through Pull, which passes the tower as the target of the force. Implode stops the timers and
 * shrinks the tower with a tween, whose end does the last pull and despawns it. The spins are
 * tweens of the pictures themselves, so they are started and killed apart from the tower's own.
 */
#include "game/skills/bullets/GravityTower.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/Enemy.h"
#include "game/skills/bullets/BulletHelper.h"

namespace Bullet {

namespace {
// Full turns of each picture's spin: more than any tower lives through.
constexpr float SpinTurns = 100.0f;
}  // namespace

// Sets the picture scale and the trigger radius together so they stay in step: with the default
// baseRadius of 0.12, a scale of 2 gives a radius of 0.24.
void GravityTower::SetSize(float scale) {
    GetTransform().SetLocalScale({scale, scale, scale});
    if (trigger) trigger->SetRadius(baseRadius * scale);
}

void GravityTower::ShotBullet() {
    Engine::Transform& t = GetTransform();
    Engine::TweenManager& tweens = GetWorld().Tweens();
    // Also stops a collapse still running from before, as that tween has the tower as its target.
    tweens.Kill(&t);
    SetSize(areaScale);
    Engine::TimerGroup& timers = Disposable();
    timers.Dispose();
    timers.After(duration, [this] { Implode(); });
    // A tower without ticks only pulls at its end: a zero interval would fire every frame.
    if (interval > 0.0f) timers.Every(interval, [this] { Tick(); });
    if (Icon1) {
        tweens.Kill(Icon1);
        // Speed based, so the last argument is degrees per second and not seconds: 36000 degrees
        // at 360 take 100 seconds.
        tweens.Rotate(*Icon1, Icon1->Rotation() + 360.0f * SpinTurns, rotateSpeed1)
            .SetSpeedBased()
            .SetEase(Engine::Ease::Linear);
    }
    if (Icon2) {
        tweens.Kill(Icon2);
        // Works out by hand the time that the first picture gets from its speed. A speed of 0
        // gives 0 seconds instead of a division by zero.
        const float seconds = rotateSpeed2 > 0.0f ? 360.0f * SpinTurns / rotateSpeed2 : 0.0f;
        tweens.Rotate(*Icon2, Icon2->Rotation() - 360.0f * SpinTurns, seconds).SetEase(Engine::Ease::Linear);
    }
}

void GravityTower::Pull(float damage, float force, const std::string& sfx) {
    Engine::Transform& t = GetTransform();
    BulletHelper::CastDamage(GetWorld(), t.Position(), areaScale * 0.5f,
                             {.layerCast = layerCast, .damage = damage, .force = force, .target = &t}, sfx);
}

void GravityTower::Tick() {
    // A negative push-back draws the enemies in towards the tower.
    Pull(BulletDamage(), -pushBackForce, hitSfx);
}

void GravityTower::Hit(Unit::Enemy& e) {
    e.TakeDamage(bulletDamage, -pushBackForce, &GetTransform(), false, true);
}

void GravityTower::Implode() {
    // The collapsing tower no longer ticks; its last pull ends it.
    Disposable().Dispose();
    Engine::Transform& t = GetTransform();
    // The starting scale is taken once; reading it inside the tween would compound the shrinking.
    const float from = t.LocalScale().x;
    GetWorld()
        .Tweens()
        .Value(0.0f, 1.0f, lastWaveScaleTime,
               [this, from](float p) {
                   const float k = lastWaveScaleCurve.Empty() ? p : lastWaveScaleCurve.Evaluate(p);
                   // From a scale of 2, halfway through (k = 0.5) the tower is at 2 + (0.1 - 2) *
                   // 0.5 = 1.05.
                   SetSize(from + (SmallScale - from) * k);
               })
        .SetEase(Engine::Ease::Linear)
        .SetTarget(&t)
        .OnComplete([this] {
            // The reach still comes from areaScale, so the shrunken tower pulls from as far out as
            // a tick does. It must run before Despawn, while the tower is still in place.
            Pull(BulletDamage() * lastWaveMultiple, -(lastWaveMultiple * pushBackForce), {});
            Despawn();
        });
}

void GravityTower::Despawn() {
    Engine::TweenManager& tweens = GetWorld().Tweens();
    // Killing the tower's tweens would not stop these, as each spin belongs to its picture.
    if (Icon1) tweens.Kill(Icon1);
    if (Icon2) tweens.Kill(Icon2);
    PlayerBullet::Despawn();
}

void GravityTower::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    rotateSpeed1 = node.Float("rotateSpeed1", rotateSpeed1);
    rotateSpeed2 = node.Float("rotateSpeed2", rotateSpeed2, false, 0.0f);
    lastWaveMultiple = node.Float("lastWaveMultiple", lastWaveMultiple, false, 0.0f);
    if (node.Has("lastWaveScaleCurve")) lastWaveScaleCurve = Engine::Curve::FromJson(node["lastWaveScaleCurve"]);
    lastWaveScaleTime = node.Float("lastWaveScaleTime", lastWaveScaleTime, false, 0.0f);
}

}  // namespace Bullet
