/*
 * Takes a strike through three steps: a one-second timer, a fall by tween and Strike, which deals
 * the damage and despawns it. The skill sets tarPos first, since the mark, the fall and the strike
 * all use it. ClearWarning runs at a new shot, at the landing and in Despawn, so a strike cut
 * short also takes its mark away.
 */
#include "game/skills/bullets/LightningSupportBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/skills/bullets/BulletHelper.h"

namespace Bullet {

float LightningSupportBullet::FallTime() const {
    const Unit::Player* player = Unit::Player::Get();
    const float speedUp = player ? player->Stats().BulletSpeedIncrease() : 0.0f;
    // A bonus of 25 shortens 0.5 seconds to 0.5 / 1.25 = 0.4. Without a player the bonus counts as
    // 0.
    return timeFly / (1.0f + speedUp / 100.0f);
}

void LightningSupportBullet::OnSpawn() {
    PlayerBullet::OnSpawn();
    warningObj = nullptr;
}

void LightningSupportBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    GetWorld().Tweens().Kill(&t);
    ClearWarning();
    if (showWarning) warningObj = BulletHelper::SpawnEffect(ringWarning, tarPos, areaScale);
    // FallTime is asked for only after the wait, so a speed bonus gained meanwhile still counts.
    Disposable().After(1.0f, [this] {
        GetWorld()
            .Tweens()
            .Move(GetTransform(), tarPos, FallTime())
            .SetEase(Engine::Ease::Linear)
            .OnComplete([this] { Strike(); });
    });
}

void LightningSupportBullet::Strike() {
    ClearWarning();
    BulletHelper::SpawnEffect(hitFx, tarPos, areaScale * fxScale);
    BulletHelper::CastDamage(GetWorld(), tarPos, areaScale * 0.5f,
                             {.layerCast = layerCast, .damage = BulletDamage(), .force = pushBackForce}, hitSfx);
    Despawn();
}

void LightningSupportBullet::ClearWarning() {
    if (warningObj && !warningObj->IsInPool()) warningObj->Despawn();
    // With the pointer cleared, a second call does nothing, as when Strike is followed by Despawn.
    warningObj = nullptr;
}

void LightningSupportBullet::Despawn() {
    ClearWarning();
    PlayerBullet::Despawn();
}

void LightningSupportBullet::Configure(const Engine::JsonNode& node) {
    PlayerBullet::Configure(node);
    timeFly = node.Float("timeFly", timeFly, false, 0.0f, 10.0f);
    showWarning = node.Bool("showWarning", showWarning);
    ringWarning = node.String("ringWarning", ringWarning);
}

}  // namespace Bullet
