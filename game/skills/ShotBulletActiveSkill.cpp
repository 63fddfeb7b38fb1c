/*
 * Fires a burst from a repeating timer. ExcuteSkill fixes the aim and resets the count, each tick
 * calls the one-argument ShotBullet to scatter angle and start point, and that calls the
 * two-argument one to play the effects and spawn the bullet.
 */
#include "game/skills/ShotBulletActiveSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/Helper.h"

namespace Skill {

float ShotBulletActiveSkill::ShotInterval() const {
    // Twenty shots at 0.1 seconds need 2 seconds; with a cooldown of 1 second just 0.8 is allowed,
    // so the shots come every 0.04 seconds.
    if (baseBulletNumb > 0 && minTimeShot * static_cast<float>(baseBulletNumb) > maxTimeShot())
        return maxTimeShot() / static_cast<float>(baseBulletNumb);
    return minTimeShot;
}

void ShotBulletActiveSkill::ExcuteSkill() {
    if (auto* player = Unit::Player::Get()) player->UseWeapon(0.0f);
    // The direction of the gun's right axis is its rotation about the screen axis: a bullet turned so
    // flies along the barrel.
    const float angle = gunTransform ? Support::Helper::Get2DAngle(gunTransform->Right()) : 0.0f;
    StopMiniObserve();
    Engine::TimerGroup& burst = NewMiniDisposables();
    currentBullet = 0;
    // The angle is captured by value and stays fixed for the burst, while firePos is read again at
    // each shot, so the shots still start from the moving muzzle.
    burst.Every(ShotInterval(), [this, angle] { ShotBullet(angle); });
}

void ShotBulletActiveSkill::ShotBullet(float angle) {
    if (firePos == nullptr) return;
    // The tick after the last shot lands here and ends the timer.
    if (currentBullet >= baseBulletNumb) {
        StopMiniObserve();
        return;
    }
    currentBullet += 1;
    Engine::Random& random = GetWorld().GetRandom();
    const float shotAngle = random.Range(angle - randomAngle, angle + randomAngle);
    // The point lies within the unit circle and is scaled by at most randomOffset, so the start
    // never strays further than that; multiplying two random lengths gathers the shots near the
    // muzzle.
    const Engine::Vector2 inside = random.InsideUnitCircle();
    const float length = random.Range(0.0f, randomOffset);
    ShotBullet(firePos->Position() + Engine::Vector3(inside * length), shotAngle);
}

void ShotBulletActiveSkill::ShotBullet(Engine::Vector3 pos, float angle) {
    Bullet::BulletHelper::PlaySfx(gunSfx);
    if (auto* garage = Manager::CarController::Get()) garage->PlayFx();
    auto* bullet = Support::Helper::Spawn<Bullet::PlayerBullet>(bulletPrefabs, pos, angle);
    if (bullet == nullptr) return;
    InitBullet(*bullet);
}

void ShotBulletActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    randomAngle = node.Float("randomAngle", randomAngle, false, 0.0f, 180.0f);
    randomOffset = node.Float("randomOffset", randomOffset, false, 0.0f);
    minTimeShot = node.Float("minTimeShot", minTimeShot, false, 0.0f);
    gunSfx = node.String("gunSfx", gunSfx);
}

}  // namespace Skill
