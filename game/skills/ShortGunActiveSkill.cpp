/*
 * Fires a whole fan in one call: AngleStep gives the spacing, ExcuteSkill works out the angle of
 * the first pellet from it and turns each further pellet one step on.
 */
#include "game/skills/ShortGunActiveSkill.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/Helper.h"

namespace Skill {

float ShortGunActiveSkill::AngleStep(int count) const {
    if (count <= 0) return bulletAngleDistance;
    // With the defaults at area scale 1, five pellets could be 12 degrees apart and keep the
    // preferred 10, while ten pellets close up to 6.
    return std::min(bulletAngleDistance, maxSpreadAngle * baseAreaScale / static_cast<float>(count));
}

void ShortGunActiveSkill::ExcuteSkill() {
    Bullet::BulletHelper::PlaySfx(gunSfx);
    if (auto* player = Unit::Player::Get()) player->UseWeapon(0.0f);
    const int n = baseBulletNumb;
    if (n <= 0) return;
    const float step = AngleStep(n);
    const float barrel = gunTransform ? Support::Helper::Get2DAngle(gunTransform->Right()) : 0.0f;
    // The fan has n - 1 gaps, half of them on each side of the barrel: three pellets 10 degrees
    // apart on a barrel at 90 fly at 80, 90 and 100.
    const float first = barrel - step * static_cast<float>(n - 1) / 2.0f;
    const Engine::Vector3 muzzle = firePos ? firePos->Position() : GetTransform().Position();
    for (int i = 0; i < n; ++i) {
        auto* pellet = Support::Helper::Spawn<Bullet::PlayerBullet>(bulletPrefabs, muzzle);
        // One failed spawn ends the fan; pellets already out keep flying.
        if (pellet == nullptr) return;
        if (auto* garage = Manager::CarController::Get()) garage->PlayFx();
        pellet->GetTransform().SetRotation(first + step * static_cast<float>(i));
        InitBullet(*pellet);
    }
}

void ShortGunActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    bulletAngleDistance = node.Float("bulletAngleDistance", bulletAngleDistance, false, 0.0f);
    maxSpreadAngle = node.Float("maxSpreadAngle", maxSpreadAngle, false, 0.0f);
    gunSfx = node.String("gunSfx", gunSfx);
}

}  // namespace Skill
