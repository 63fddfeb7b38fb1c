#include "game/skills/SkillFactory.h"

#include "engine/core/GameObject.h"
#include "game/skills/ShortGunActiveSkill.h"
#include "game/skills/ShotBulletActiveSkill.h"
#include "game/skills/bullets/BladeSawGunBullet.h"
#include "game/skills/bullets/CanonGunBullet.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/skills/bullets/RocketGunBullet.h"
#include "game/skills/bullets/ShortGunBullet.h"
#include "game/skills/bullets/ShortGunEvoleBullet.h"

namespace Skill {

ActiveSkill* SkillFactory::AddSkill(std::string_view className, Engine::GameObject& go) {
    if (className == "ShotBulletActiveSkill") return &go.AddComponent<ShotBulletActiveSkill>();
    if (className == "ShortGunActiveSkill") return &go.AddComponent<ShortGunActiveSkill>();
    return nullptr;
}

Bullet::PlayerBullet* SkillFactory::AddBullet(std::string_view className, Engine::GameObject& go) {
    if (className == "PlayerBullet") return &go.AddComponent<Bullet::PlayerBullet>();
    if (className == "RocketGunBullet") return &go.AddComponent<Bullet::RocketGunBullet>();
    if (className == "CanonGunBullet") return &go.AddComponent<Bullet::CanonGunBullet>();
    if (className == "BladeSawGunBullet") return &go.AddComponent<Bullet::BladeSawGunBullet>();
    if (className == "ShortGunBullet") return &go.AddComponent<Bullet::ShortGunBullet>();
    if (className == "ShortGunEvoleBullet") return &go.AddComponent<Bullet::ShortGunEvoleBullet>();
    return nullptr;
}

}  // namespace Skill
