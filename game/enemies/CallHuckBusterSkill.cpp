/*
 * Waits on its owner's death signal and answers it by spawning another enemy above the spot and
 * tweening it down. OnInit subscribes, the death listener runs the skill, and Leave ends the
 * subscription both there and when the component is disabled.
 */
#include "game/enemies/CallHuckBusterSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyMover.h"
#include "game/enemies/EnemySkillHelper.h"
#include "game/support/ResolutionManager.h"

namespace SkillEnemy {

void CallHuckBusterSkill::OnInit() {
    // Drops an earlier subscription first, so a repeated Init cannot call down two enemies.
    Leave();
    dieListener = Owner->OnEnemyDie.Add([this](Unit::Enemy&) {
        // Leaving from inside the running callback works because the signal only marks the entry
        // dead and keeps it until the outermost call ends.
        Leave();
        ExcuteSkill();
    });
}

void CallHuckBusterSkill::ExcuteSkill() {
    if (!Owner || huckBuster.empty()) return;
    const Engine::Vector3 spot = Position();
    const Manager::ResolutionManager* screen = Manager::ResolutionManager::Get();
    const float height = screen ? screen->ScreenHigh() : 0.0f;
    Unit::Enemy* dropped =
        SpawnSummoned(*Owner, huckBuster, spot + Engine::Vector3{0.0f, height, 0.0f}, Owner->IsBoss());
    SpawnSkillEffect(fxExplose1, spot, parentScale);
    if (!dropped) return;
    AI::EnemyMover* mover = dropped->mover;
    if (mover) mover->movingOnTween = true;
    // The drop is the new enemy's own tween: it ends with it if the enemy goes back to its pool first.
    const std::string landFx = fxExplose2;
    // Copied for the landing callback, which captures no `this`: by then the dead enemy and this
    // skill may already be in use for another life.
    const float scale = parentScale;
    GetWorld()
        .Tweens()
        .Move(dropped->GetTransform(), spot, DropTime)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([mover, landFx, spot, scale] {
            if (mover) mover->movingOnTween = false;
            SpawnSkillEffect(landFx, spot, scale);
        });
}

void CallHuckBusterSkill::Leave() {
    if (Owner && dieListener) Owner->OnEnemyDie.Remove(dieListener);
    // Signal ids start at 1, so 0 stands for no subscription.
    dieListener = 0;
}

void CallHuckBusterSkill::OnDisable() {
    Leave();
    EnemyAttackSkill::OnDisable();
}

}  // namespace SkillEnemy
