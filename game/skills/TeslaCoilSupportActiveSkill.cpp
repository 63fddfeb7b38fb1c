/*
 * Spawns baseBulletNumb balls at the skill's position, hands each baseHitEffect as its chainTime
 * before InitBullet, and abandons the rest of the volley when a spawn fails.
 */
#include "game/skills/TeslaCoilSupportActiveSkill.h"

#include "engine/core/GameObject.h"
#include "game/skills/bullets/TeslaCoilBullet.h"
#include "game/support/Helper.h"

namespace Skill {

void TeslaCoilSupportActiveSkill::ExcuteSkill() {
    for (int i = 0; i < baseBulletNumb; ++i) {
        auto* ball = Support::Helper::Spawn<Bullet::TeslaCoilBullet>(bulletPrefabs, GetTransform().Position());
        if (ball == nullptr) return;
        ball->chainTime = baseHitEffect;
        InitBullet(*ball);
    }
}

}  // namespace Skill
