/*
 * Flies a ball in a chain of legs: ShotBullet starts NextLeg, and the end of each leg calls it
 * again until chainTime runs out and the ball despawns. A leg picks its destination, turns the
 * ball and may attach a trail, which ClearTrail returns before the next leg or the despawn.
 * chainTime must be set before InitBullet, since the first leg reads it at once.
 */
#include "game/skills/bullets/TeslaCoilBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/support/AnimationEffect.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/support/ResolutionManager.h"

namespace Bullet {

void TeslaCoilBullet::OnSpawn() {
    PlayerBullet::OnSpawn();
    trailFx = nullptr;
}

void TeslaCoilBullet::ShotBullet() {
    GetWorld().Tweens().Kill(&GetTransform());
    NextLeg();
}

Engine::Vector3 TeslaCoilBullet::PickDestination() {
    const Manager::ResolutionManager* screen = Manager::ResolutionManager::Get();
    const Engine::Vector3 here = GetTransform().Position();
    // Without a screen the ball's own position is the destination, a leg of no length.
    if (screen == nullptr) return here;
    Engine::Random& random = GetWorld().GetRandom();
    // On a screen 12 units high, a destination has to be at least 4 units away.
    const float minDistance = screen->ScreenHigh() / 3.0f;
    Engine::Vector3 to = Support::Helper::GetRandomPosInScreen(random, screen->Edges());
    for (int picks = 0; Engine::Vector3::Distance(here, to) < minDistance; ++picks) {
        if (picks == MaxPicks) {
            Engine::Log::Error("Can't get random pos, check logic");
            break;
        }
        to = Support::Helper::GetRandomPosInScreen(random, screen->Edges());
    }
    return to;
}

void TeslaCoilBullet::NextLeg() {
    ClearTrail();
    if (chainTime <= 0) {
        Despawn();
        return;
    }
    BulletHelper::PlaySfx(hitSfx);
    // Counted as the leg starts: with chainTime 3, three legs are flown and the fourth call
    // despawns.
    chainTime -= 1;
    Engine::Transform& t = GetTransform();
    const Engine::Vector3 to = PickDestination();
    const Engine::Vector3 way = to - t.Position();
    // Bodies face along their up axis.
    t.SetRotation(Support::Helper::Get2DAngle({way.x, way.y}) - 90.0f);
    const float distance = Engine::Vector3::Distance(t.Position(), to);
    const float speed = BulletSpeed();
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (!hitFx.empty() && pooler && pooler->Prefabs().Has(hitFx)) {
        trailFx = Support::Helper::Spawn(hitFx, t.Position(), 0.0f, &t);
        if (trailFx) {
            // The ball has already been turned, so no local rotation lines the trail up with the
            // leg.
            trailFx->GetTransform().SetLocalRotation(0.0f);
            trailFx->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            // One pass takes a third of the leg: 6 units at speed 10 last 0.6 seconds, so a pass
            // lasts 0.2. The speed check avoids a division by zero.
            if (auto* anim = dynamic_cast<Effect::AnimationEffect*>(trailFx); anim && speed > 0.0f)
                anim->PlayTime(distance / speed / 3.0f);
        }
    }
    if (speed <= 0.0f) {
        // A ball without speed goes nowhere: its legs end at once.
        GetWorld().Tweens().DelayedCall(0.0f, [this] { NextLeg(); }).SetTarget(&t);
        return;
    }
    GetWorld()
        .Tweens()
        .Move(t, to, speed)
        .SetSpeedBased()
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] { NextLeg(); });
}

void TeslaCoilBullet::PlayFx(Engine::Vector3 /*pos*/) {}

void TeslaCoilBullet::Hit(Unit::Enemy& e) {
    e.TakeDamage(bulletDamage, pushBackForce, nullptr, true, true);
}

void TeslaCoilBullet::ClearTrail() {
    // A trail can end and go back to its pool by itself, so it is not returned twice.
    if (trailFx && !trailFx->IsInPool()) trailFx->Despawn();
    trailFx = nullptr;
}

void TeslaCoilBullet::Despawn() {
    ClearTrail();
    PlayerBullet::Despawn();
}

}  // namespace Bullet
