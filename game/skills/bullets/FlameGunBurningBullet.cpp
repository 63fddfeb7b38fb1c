/*
 * Keeps one fire tied to one enemy through three things: the enemy pointer, a listener for its
 * death and the serial of its current spawn. The enemy and the multipliers are set before
 * ShotBullet, which registers the listener and starts the burn and end timers. Time running out,
 * the enemy's death and a stale serial all end in Despawn, which drops the listener and the
 * pointer.
 */
#include "game/skills/bullets/FlameGunBurningBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/support/AnimationEffect.h"

namespace Bullet {

// A burning fire is found as an active child of the enemy, out of the pool, whose own `e` agrees.
FlameGunBurningBullet* FlameGunBurningBullet::BurningOn(const Unit::Enemy& enemy) {
    for (Engine::Transform* child : enemy.GetTransform().Children()) {
        auto* burn = child->GetGameObject().GetComponent<FlameGunBurningBullet>();
        if (burn && !burn->IsInPool() && burn->GetGameObject().ActiveSelf() && burn->e == &enemy) return burn;
    }
    return nullptr;
}

void FlameGunBurningBullet::ShotBullet() {
    GetGameObject().SetActive(true);
    if (fxBurn) fxBurn->PlayFx();
    if (e == nullptr) {
        Despawn();
        return;
    }
    // A fire lit again keeps its one registration.
    if (registeredOn != e) {
        Unregister();
        dieListener = e->OnEnemyDie.Add([this](Unit::Enemy& dead) { OnEnemyDie(dead); });
        registeredOn = e;
    }
    enemySerial = e->SpawnSerial();
    Engine::TimerGroup& timers = Disposable();
    // Dropping the old timers makes a second lighting start over instead of burning twice as
    // often.
    timers.Dispose();
    const float tick = interval * intervalMul;
    if (tick > 0.0f) timers.Every(tick, [this] { Burn(); });
    // A duration of 3 at the default durationMul of 0.7 burns for 2.1 seconds.
    timers.After(duration * durationMul, [this] {
        if (e) {
            OnEnemyDie(*e);
        } else {
            Despawn();
        }
    });
}

void FlameGunBurningBullet::Burn() {
    // An enemy gone back to its pool (and perhaps handed out again) is no longer this fire's.
    if (e == nullptr || !e->IsAlive() || e->SpawnSerial() != enemySerial) {
        Despawn();
        return;
    }
    e->TakeDamage(damageMul * BulletDamage(), 0.01f, nullptr, false, false);
}

void FlameGunBurningBullet::OnEnemyDie(Unit::Enemy& /*dead*/) {
    Unregister();
    Despawn();
}

// Goes by registeredOn and not `e`, since `e` may already name the next enemy. Calling it twice
// does no harm: the second call finds nothing registered.
void FlameGunBurningBullet::Unregister() {
    if (registeredOn) registeredOn->OnEnemyDie.Remove(dieListener);
    registeredOn = nullptr;
    dieListener = 0;
}

void FlameGunBurningBullet::Despawn() {
    Unregister();
    e = nullptr;
    PlayerBullet::Despawn();
}

void FlameGunBurningBullet::OnPutAway() {
    // The fire leaves the enemy's object, which goes on without it.
    GetTransform().SetParent(nullptr, true);
}

}  // namespace Bullet
