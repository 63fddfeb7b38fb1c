/*
 * Each use opens one group of timers that turns the gun, casts damage and shows puffs until
 * baseDuration runs out. DamagePeriod paces both damage and puffs, but they take their place from
 * different sources: CastDamage uses the circle set up in Init, PlayFx the muzzle and the area of
 * the moment. On the evolved gun CastDamage passes the living enemies in hitList to Ignite, which
 * starts or restarts a burn on each. Init has to come before the first damage tick, since nothing
 * else here sizes the circle.
 */
#include "game/skills/FlameGunActiveSkill.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/skills/bullets/FlameGunBurningBullet.h"
#include "game/support/AnimationEffect.h"
#include "game/support/Helper.h"

namespace Skill {

// Projectiles count as extra ticks: 4 hits a second and 1 projectile make 5 ticks, so 0.2 seconds
// apart. A sum of zero or less gives 0, which ExcuteSkill takes as no damage and no puffs.
float FlameGunActiveSkill::DamagePeriod() const {
    const float ticks = baseHitPerSec + static_cast<float>(baseBulletNumb);
    return ticks > 0.0f ? 1.0f / ticks : 0.0f;
}

void FlameGunActiveSkill::Init() {
    ActiveSkill::Init();
    if (damagingCircle == nullptr) return;
    // Placed once, with the area of the moment: its centre 0.55 area lengths ahead along the muzzle's up.
    Engine::Transform& circle = damagingCircle->GetTransform();
    if (firePos) circle.SetParent(firePos, false);
    // With an area of 2 the radius is 1 and the centre lies 1.1 ahead, so at unit scale the circle
    // begins 0.1 past the muzzle.
    damagingCircle->SetRadius(baseAreaScale * 0.5f);
    circle.SetLocalRotation(0.0f);
    circle.SetLocalPosition({0.0f, baseAreaScale * 1.1f * 0.5f, 0.0f});
}

void FlameGunActiveSkill::Dispose() {
    // The circle comes home before the vehicle's gun can take it away.
    if (damagingCircle) damagingCircle->GetTransform().SetParent(&GetTransform(), false);
    ActiveSkill::Dispose();
}

void FlameGunActiveSkill::ExcuteSkill() {
    if (auto* player = Unit::Player::Get()) player->UseWeapon(0.0f);
    // A burst still running ends here, so a cooldown shorter than baseDuration does not double the
    // ticks.
    StopMiniObserve();
    Engine::TimerGroup& burst = NewMiniDisposables();
    // The gun keeps turning to its target while it burns.
    burst.Every(1.0f, [] {
        if (auto* player = Unit::Player::Get()) player->UseWeapon(0.0f);
    });
    burst.After(baseDuration, [this] { StopMiniObserve(); });
    const float period = DamagePeriod();
    if (period > 0.0f) {
        burst.Every(period, [this] { CastDamage(); });
        burst.Every(period * 0.5f, [this] { PlayFx(); });
    }
}

void FlameGunActiveSkill::PlayFx() {
    // Comes before the check on flameFx, so a gun without a picture is still heard.
    Bullet::BulletHelper::PlaySfx(gunSfx);
    if (flameFx.empty()) return;
    Engine::Random& random = GetWorld().GetRandom();
    const float scale = random.Range(baseAreaScale * 0.8f, baseAreaScale * 1.2f);
    const float tilt = random.Range(-randomAngle, randomAngle);
    const Engine::Vector3 muzzle = firePos ? firePos->Position() : GetTransform().Position();
    const float rotation = firePos ? firePos->Rotation() : GetTransform().Rotation();
    Pooling::PoolingObject* puff = Bullet::BulletHelper::SpawnEffect(flameFx, muzzle, scale);
    if (puff == nullptr) return;
    puff->GetTransform().SetRotation(rotation + tilt);
    // A faster flame is a shorter puff.
    if (auto* anim = dynamic_cast<Effect::AnimationEffect*>(puff); anim && baseBulletSpeed > 0.0f)
        anim->PlayTime(0.5f / baseBulletSpeed);
}

void FlameGunActiveSkill::CastDamage() {
    if (damagingCircle == nullptr) return;
    // The list of those hit is kept from cast to cast, so a cast into a crowd makes no list of its own.
    Support::Helper::CastDamage(GetWorld(), damagingCircle->GetTransform().Position(),
                                damagingCircle->Radius(),
                                {.layerCast = layerCast, .damage = baseDamage, .force = pushBackForce}, &hitList);
    if (!IsEvoleSkill) return;
    for (Engine::GameObject* go : hitList) {
        // The hit itself may have killed or removed an enemy, so each entry is checked before it
        // is set on fire.
        if (go == nullptr || go->IsDestroyed()) continue;
        Unit::Enemy* e = go->GetComponent<Unit::Enemy>();
        if (e && e->IsAlive()) Ignite(*e);
    }
}

void FlameGunActiveSkill::Ignite(Unit::Enemy& e) {
    // A burn already on the enemy is reused, so repeated ticks restart it instead of stacking
    // more.
    Bullet::FlameGunBurningBullet* burn = Bullet::FlameGunBurningBullet::BurningOn(e);
    if (burn == nullptr)
        burn = Support::Helper::Spawn<Bullet::FlameGunBurningBullet>(
            bulletPrefabs, e.GetTransform().Position(), 0.0f, &e.GetTransform());
    if (burn == nullptr) return;
    burn->GetGameObject().SetActive(true);
    burn->e = &e;
    // The multipliers go in before InitBullet, which starts the burn.
    burn->damageMul = damageMul;
    burn->intervalMul = intervalMul;
    burn->durationMul = durationMul;
    // Damage baseDamage, interval 1 / baseHitPerSec, duration baseDuration: the burn starts or starts again.
    InitBullet(*burn);
}

void FlameGunActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    flameFx = node.String("flameFx", flameFx);
    randomAngle = node.Float("randomAngle", randomAngle, false, 0.0f, 180.0f);
    // Without the key the mask keeps its present value.
    if (node.Has("layerCast")) layerCast = Bullet::BulletHelper::ReadLayerMask(GetWorld(), node["layerCast"]);
    damageMul = node.Float("damageMul", damageMul, false, 0.0f, 100.0f);
    intervalMul = node.Float("intervalMul", intervalMul, false, 0.0f, 100.0f);
    durationMul = node.Float("durationMul", durationMul, false, 0.0f, 100.0f);
    gunSfx = node.String("gunSfx", gunSfx);
}

}  // namespace Skill
