/*
 * Runs a volley as a repeating timer: ExcuteSkill resets the count and draws the starting angle,
 * then each tick calls Throw, which sends one bottle and stops the timer on the tick after the
 * last one.
 */
#include "game/skills/MolotovActiveSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "game/skills/bullets/MolotovBullet.h"
#include "game/support/Helper.h"

namespace Skill {

float MolotovActiveSkill::ThrowPeriod() const {
    // An interval of 0.3 with a reduction of 20 gives 0.24 seconds; a reduction of 100 or more
    // gives zero or less, which ExcuteSkill handles apart from the timer.
    return throwInterval * (1.0f - Stats().CooldownReduction() / 100.0f);
}

void MolotovActiveSkill::ExcuteSkill() {
    angle = GetWorld().GetRandom().Range(0, 360);
    // Twenty-four bottles at 20 degrees would cover 480, so the step becomes 15.
    if (baseBulletNumb > 0 && stepAngle > 360.0f / static_cast<float>(baseBulletNumb))
        stepAngle = 360.0f / static_cast<float>(baseBulletNumb);
    currentBulet = 0;
    StopMiniObserve();
    const float period = ThrowPeriod();
    if (period <= 0.0f) {
        // No time between throws: the whole volley at once.
        for (int i = 0; i < baseBulletNumb; ++i) Throw();
        return;
    }
    NewMiniDisposables().Every(period, [this] { Throw(); });
}

void MolotovActiveSkill::Throw() {
    if (currentBulet >= baseBulletNumb) {
        StopMiniObserve();
        return;
    }
    // Counted before the spawn, so a failed spawn still uses up its place on the circle and the
    // volley ends on time.
    currentBulet += 1;
    const Unit::Player* player = Unit::Player::Get();
    const Engine::Vector3 from = player ? player->GetTransform().Position() : GetTransform().Position();
    auto* bottle = Support::Helper::Spawn<Bullet::MolotovBullet>(bulletPrefabs, from);
    if (bottle == nullptr) return;
    bottle->rotateAngle = angleRotate;
    bottle->tarGetPos = Support::Helper::GetPositionFromAngle(
        GetTransform().Position(), stepAngle * static_cast<float>(currentBulet) + static_cast<float>(angle),
        Maxdistance * baseAreaScale);
    InitBullet(*bottle);
}

void MolotovActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    throwInterval = node.Float("throwInterval", throwInterval, false, 0.0f, 10.0f);
    stepAngle = node.Float("stepAngle", stepAngle, false, 0.0f, 360.0f);
    angleRotate = node.Float("angleRotate", angleRotate, false, -36000.0f, 36000.0f);
}

}  // namespace Skill
