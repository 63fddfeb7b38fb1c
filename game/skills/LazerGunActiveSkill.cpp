#include "game/skills/LazerGunActiveSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/common/RunContext.h"
#include "game/player/Player.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/skills/bullets/LazerGunBullet.h"
#include "game/support/Helper.h"

namespace Skill {

void LazerGunActiveSkill::ExcuteSkill() {
    // Aims, and holds the gun's attack pose while the beams are lit.
    if (auto* player = Unit::Player::Get()) player->UseWeapon(baseDuration);
    const float muzzle = firePos ? firePos->Rotation() : (gunTransform ? gunTransform->Rotation() : 0.0f);
    // The muzzle's up axis, along the barrel.
    ShotLazer(muzzle + 90.0f);
    Engine::Random& random = GetWorld().GetRandom();
    for (int i = 1; i < baseBulletNumb; ++i) ShotLazer(static_cast<float>(random.Range(0, 360)));
    if (IsEvoleSkill) {
        rotate = true;
        StopMiniObserve();
        NewMiniDisposables().After(baseDuration, [this] { rotate = false; });
    } else {
        rotate = false;
    }
}

void LazerGunActiveSkill::ShotLazer(float angle) {
    Bullet::BulletHelper::PlaySfx(gunSfx);
    Engine::Transform& self = GetTransform();
    // On the muzzle first, as every frame puts it, so that the beam keeps the place it is given.
    if (firePos) self.SetPosition(firePos->Position());
    // The angle is the beam's direction in the world: a sweep already under way does not turn it.
    auto* beam = Support::Helper::Spawn<Bullet::LazerGunBullet>(bulletPrefabs, self.Position(), angle, &self);
    if (beam == nullptr) return;
    Engine::Transform& t = beam->GetTransform();
    const Engine::Vector3 muzzle = firePos ? firePos->Position() : self.Position();
    t.SetPosition(muzzle + Engine::Vector3(t.Right() * offSet));
    InitBullet(*beam);
}

void LazerGunActiveSkill::LateUpdate() {
    if (!Initilized) return;
    const Game::RunContext* run = Game::Run();
    if (run == nullptr || !run->InGameplay()) return;
    Engine::Transform& self = GetTransform();
    if (firePos) self.SetPosition(firePos->Position());
    if (rotate)
        self.SetLocalRotation(self.LocalRotation() + GetWorld().GetTime().deltaTime * baseBulletSpeed);
}

void LazerGunActiveSkill::Stop() {
    rotate = false;
    ActiveSkill::Stop();
}

void LazerGunActiveSkill::Configure(const Engine::JsonNode& node) {
    ActiveSkill::Configure(node);
    offSet = node.Float("offSet", offSet, false, -100.0f, 100.0f);
    gunSfx = node.String("gunSfx", gunSfx);
}

}  // namespace Skill
