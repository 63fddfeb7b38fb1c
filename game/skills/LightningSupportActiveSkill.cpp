/*
 * Picks a target inside the screen edges for each strike, spawns a bullet well above it and passes
 * the target on in tarPos before InitBullet hands over the skill's numbers.
 */
#include "game/skills/LightningSupportActiveSkill.h"

#include "engine/core/World.h"
#include "game/skills/bullets/LightningSupportBullet.h"
#include "game/support/Helper.h"
#include "game/support/ResolutionManager.h"

namespace Skill {

void LightningSupportActiveSkill::ExcuteSkill() {
    for (int i = 0; i < baseBulletNumb; ++i) Strike();
}

void LightningSupportActiveSkill::Strike() {
    const Manager::ResolutionManager* screen = Manager::ResolutionManager::Get();
    if (screen == nullptr) return;
    Engine::Random& random = GetWorld().GetRandom();
    const float x = random.Range(screen->ScreenLeftEdge() + 0.5f, screen->ScreenRightEdge() - 0.5f);
    const float y = random.Range(screen->ScreenBottomEdge() + 1.5f, screen->ScreenTopEdge() - 1.5f);
    // With a screen 10 units high and a target at y = 3 the bullet starts at y = 15, outside the
    // visible area.
    auto* strike = Support::Helper::Spawn<Bullet::LightningSupportBullet>(
        bulletPrefabs, {x, y + screen->ScreenHigh() + 2.0f, 0.0f});
    if (strike == nullptr) return;
    strike->tarPos = {x, y, 0.0f};
    InitBullet(*strike);
}

}  // namespace Skill
