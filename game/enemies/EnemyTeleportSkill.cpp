/*
 * Answers a hit on the owner with a jump in a random direction, then ignores hits until a cooldown
 * timer sets `ready` again.
 */
#include "game/enemies/EnemyTeleportSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySkillHelper.h"

namespace SkillEnemy {

void EnemyTeleportSkill::OnInit() {
    // Starting again must not leave two listeners on the owner's signal.
    Leave();
    hitListener = Owner->OnTakeDamage.Add([this](bool, bool) { OnOwnerTakeHit(); });
    ready = true;
}

void EnemyTeleportSkill::OnOwnerTakeHit() {
    if (!ready || !Owner || !Owner->IsAlive()) return;
    ExcuteSkill();
    // Cleared only after the jump, because ExcuteSkill itself returns early when `ready` is false.
    ready = false;
    Timers().After(cooldown, [this] { ready = true; });
}

void EnemyTeleportSkill::ExcuteSkill() {
    if (!ready || !Owner) return;
    const Engine::Vector2 d = RandomDirection(GetWorld().GetRandom());
    const Engine::Vector3 from = Position();
    // At parentScale 1.5 and DistanceTele 2 the jump is 3 units long.
    const Engine::Vector3 to = from + Engine::Vector3(d * (parentScale * DistanceTele));
    SpawnSkillEffect(smokeFx, from, parentScale);
    SpawnSkillEffect(smokeFx, to, parentScale);
    // A knock-back under way ends where it is.
    Engine::Transform& body = Owner->GetTransform();
    GetWorld().Tweens().Kill(&body);
    // Moves the body by the jump's offset, as the skill's own position may differ from the body's.
    body.SetPosition(body.Position() + (to - from));
}

void EnemyTeleportSkill::Leave() {
    if (Owner && hitListener) Owner->OnTakeDamage.Remove(hitListener);
    hitListener = 0;
}

void EnemyTeleportSkill::OnDisable() {
    Leave();
    EnemyAttackSkill::OnDisable();
}

}  // namespace SkillEnemy
