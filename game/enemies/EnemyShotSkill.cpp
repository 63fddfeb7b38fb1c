/*
 * Each run takes one bullet from the pool at the enemy's position and hands it the skill's numbers
 * and its owner.
 */
#include "game/enemies/EnemyShotSkill.h"

#include "game/enemies/EnemyBullet.h"
#include "game/support/Helper.h"

namespace SkillEnemy {

void EnemyShotSkill::ExcuteSkill() {
    if (bulletPrefabs.empty()) return;
    EnemyBullet* bullet = Support::Helper::Spawn<EnemyBullet>(bulletPrefabs, Position(), 0.0f, nullptr);
    if (bullet) bullet->InitBullet(damage, bulletSpeed, Owner, maxDistance, parentScale);
}

}  // namespace SkillEnemy
