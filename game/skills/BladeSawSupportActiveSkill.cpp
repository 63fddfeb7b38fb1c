/*
 * Spawns the blades as children of the skill's own transform, so that Update moves the whole ring
 * by turning that one transform while the skill is awake.
 */
#include "game/skills/BladeSawSupportActiveSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/skills/bullets/PlayerBullet.h"
#include "game/support/Helper.h"

namespace Skill {

void BladeSawSupportActiveSkill::ExcuteSkill() {
    const int n = baseBulletNumb;
    if (n <= 0) return;
    Engine::Transform& t = GetTransform();
    for (int i = 0; i < n; ++i) {
        auto* blade = Support::Helper::Spawn<Bullet::PlayerBullet>(bulletPrefabs, t.Position(), 0.0f, &t);
        if (blade == nullptr) return;
        // Four blades stand at 0, 90, 180 and 270 degrees; the local angle keeps them evenly
        // spaced however far the parent has turned.
        blade->GetTransform().SetLocalRotation(360.0f / static_cast<float>(n) * static_cast<float>(i));
        InitBullet(*blade);
    }
}

void BladeSawSupportActiveSkill::Update() {
    if (!Initilized) return;
    Engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() + baseBulletSpeed * GetWorld().GetTime().deltaTime);
}

}  // namespace Skill
