/*
 * Keeps a single zone body alive and calls InitBullet on it again at a fixed rate, so each tick
 * hands it the current numbers instead of spawning a new bullet.
 */
#include "game/skills/ShockZoneSupportSkill.h"

#include "engine/core/GameObject.h"
#include "game/common/Wiring.h"
#include "game/skills/bullets/ShockZoneBullet.h"

namespace Skill {

void ShockZoneSupportSkill::ExcuteSkill() {
    if (!Utils::Wiring::Require(childBullet, "the shock zone's body")) return;
    childBullet->GetGameObject().SetActive(true);
    InitBullet(*childBullet);
    StopMiniObserve();
    Engine::TimerGroup& ticks = NewMiniDisposables();
    // At 4 hits a second the timer fires every 0.25 seconds; a rate of zero leaves just the
    // InitBullet call above.
    if (baseHitPerSec > 0.0f) ticks.Every(1.0f / baseHitPerSec, [this] { InitBullet(*childBullet); });
}

void ShockZoneSupportSkill::OnAddUpgrade() {
    ActiveSkill::OnAddUpgrade();
    if (Initilized && childBullet && childBullet->IsInitilize) {
        childBullet->areaScale = baseAreaScale;
        childBullet->GetTransform().SetLocalScale({baseAreaScale, baseAreaScale, baseAreaScale});
    }
}

void ShockZoneSupportSkill::Dispose() {
    ActiveSkill::Dispose();
    if (childBullet) {
        // With the flag cleared, OnAddUpgrade leaves the sleeping body alone.
        childBullet->IsInitilize = false;
        childBullet->GetGameObject().SetActive(false);
    }
}

}  // namespace Skill
