/*
 * Plants one ring per call: a random start angle, then equal steps round the player, or round the
 * skill itself when there is no player.
 */
#include "game/skills/GravityTowerActiveSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/Helper.h"

namespace Skill {

void GravityTowerActiveSkill::ExcuteSkill() {
    const int start = GetWorld().GetRandom().Range(0, 360);
    const int n = baseBulletNumb;
    if (n <= 0) return;
    // 7 towers from a start of 350 stand at 350, 401 and so on to 656, which leaves 54 degrees for
    // the last gap.
    const int step = AngleStep(n);
    const Unit::Player* player = Unit::Player::Get();
    const Engine::Vector3 centre = player ? player->GetTransform().Position() : GetTransform().Position();
    const float distance = EffectiveRange();
    for (int i = 0; i < n; ++i) {
        const float angle = static_cast<float>(step * i + start);
        const Engine::Vector3 pos = Support::Helper::GetPositionFromAngle(centre, angle, distance);
        auto* tower = Support::Helper::Spawn<Bullet::PlayerBullet>(bulletPrefabs, pos);
        // Ends the ring early; towers already planted stay.
        if (tower == nullptr) return;
        InitBullet(*tower);
    }
}

}  // namespace Skill
