/*
 * Takes a bottle from throw to burning patch: ShotBullet moves and spins it, Burn lands it,
 * CastDamage runs on a timer and EndBurn closes the patch. The bottle object stays in place, its
 * picture hidden, for as long as the patch burns, because the damage is centred on it. The target
 * and spin must be set before ShotBullet.
 */
#include "game/skills/bullets/MolotovBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/skills/bullets/BulletHelper.h"

namespace Bullet {

// A range of 6 at speed 12 takes 0.5 seconds. A speed of 0 or less gives 0, which ShotBullet
// treats as landing at once.
float MolotovBullet::FlightTime() const {
    return BulletSpeed() > 0.0f ? MaxDistance() / BulletSpeed() : 0.0f;
}

void MolotovBullet::OnSpawn() {
    PlayerBullet::OnSpawn();
    currentFx = nullptr;
    burning = false;
}

void MolotovBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    GetWorld().Tweens().Kill(&t);
    burning = false;
    // Burn hid the picture the last time this pooled bottle was used.
    if (icon) icon->SetActive(true);
    const float flight = FlightTime();
    if (flight <= 0.0f) {
        // Burn takes the landing place from the transform, so the bottle is moved there first.
        t.SetPosition(tarGetPos);
        Burn();
        return;
    }
    GetWorld().Tweens().Move(t, tarGetPos, flight).SetEase(Engine::Ease::Linear).OnComplete([this] { Burn(); });
    GetWorld().Tweens().Rotate(t, t.Rotation() + rotateAngle, flight).SetEase(Engine::Ease::Linear);
}

void MolotovBullet::Burn() {
    // A second landing would put down another patch and double the timers.
    if (burning) return;
    burning = true;
    if (icon) icon->SetActive(false);
    const Engine::Vector3 here = GetTransform().Position();
    BulletHelper::SpawnEffect(exploseFx, here, areaScale);
    BulletHelper::PlaySfx(hitSfx);
    currentFx = BulletHelper::SpawnEffect(hitFx, here, areaScale);
    Engine::TimerGroup& timers = Disposable();
    if (interval > 0.0f) timers.Every(interval, [this] { CastDamage(); });
    timers.After(duration, [this] { EndBurn(); });
}

void MolotovBullet::CastDamage() {
    BulletHelper::CastDamage(GetWorld(), GetTransform().Position(), areaScale * 0.5f,
                             {.layerCast = layerCast, .damage = BulletDamage(), .force = pushBackForce});
}

void MolotovBullet::EndBurn() {
    // The place is read before the patch is returned to its pool; without a patch the bottle's own
    // place serves.
    const Engine::Vector3 at = currentFx ? currentFx->GetTransform().Position() : GetTransform().Position();
    if (currentFx && !currentFx->IsInPool()) currentFx->Despawn();
    currentFx = nullptr;
    BulletHelper::SpawnEffect(fadeFx, at, areaScale);
    BulletHelper::SpawnEffect(groundFx, at, areaScale);
    Despawn();
}

void MolotovBullet::Despawn() {
    // Covers a bottle returned while still burning: its patch goes without fade or scorch. After
    // EndBurn the pointer is already null.
    if (currentFx && !currentFx->IsInPool()) currentFx->Despawn();
    currentFx = nullptr;
    burning = false;
    PlayerBullet::Despawn();
}

void MolotovBullet::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    exploseFx = node.String("exploseFx", exploseFx);
    fadeFx = node.String("fadeFx", fadeFx);
    groundFx = node.String("groundFx", groundFx);
}

}  // namespace Bullet
