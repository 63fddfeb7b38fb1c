/*
 * Listens to its owner's damage signal and, once the remaining share of hit points falls below
 * percentHpToSpawn, rings the owner with minions. OnInit rearms the skill for a new life,
 * OnOnwerTakeDamage tests the threshold and ExcuteSkill spawns. The executed flag links them, so
 * later hits do nothing until the next OnInit.
 */
#include "game/enemies/KingSpawnSkill.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySkillHelper.h"
#include "game/enemies/EnemySpriteController.h"
#include "game/support/Helper.h"

namespace SkillEnemy {

void KingSpawnSkill::OnInit() {
    executed = false;
    // Dropping the old listener first keeps a repeated OnInit from subscribing twice.
    Leave();
    hitListener = Owner->OnTakeDamage.Add([this](bool, bool) { OnOnwerTakeDamage(); });
}

void KingSpawnSkill::OnOnwerTakeDamage() {
    if (executed || !Owner || Owner->MaxHP() <= 0.0f) return;
    if (percentHpToSpawn > Owner->CurrentHp() / Owner->MaxHP()) ExcuteSkill();
}

void KingSpawnSkill::ExcuteSkill() {
    // Set before the configuration is checked, so a call with nothing to spawn also uses up this
    // life's summons.
    executed = true;
    if (!Owner || enemyToSpawn.empty() || numberSpawn <= 0) return;
    const int start = GetWorld().GetRandom().Range(0, 360);
    // Whole degrees: 6 minions stand 60 apart; 7 stand 51 apart, leaving 54 between the last and
    // the first.
    const int step = 360 / numberSpawn;
    const Engine::Vector3 centre = Position();
    const Engine::SpriteRenderer* look =
        Owner->enemySpriteController ? Owner->enemySpriteController->spr : nullptr;
    for (int i = 0; i < numberSpawn; ++i) {
        const float angle = static_cast<float>(start + i * step);
        const float reach = distanceToSpawn * parentScale;
        const Engine::Vector3 p =
            centre + Engine::Vector3{Support::Helper::Cos(angle) * reach, Support::Helper::Sin(angle) * reach,
                                     0.0f};
        Unit::Enemy* minion = SpawnSummoned(*Owner, enemyToSpawn, p, false);
        if (minion && look && minion->enemySpriteController && minion->enemySpriteController->spr)
            minion->enemySpriteController->spr->SetColor(look->GetColor());
        SpawnSkillEffect(spawnFx, p, parentScale);
    }
}

void KingSpawnSkill::Leave() {
    if (Owner && hitListener) Owner->OnTakeDamage.Remove(hitListener);
    hitListener = 0;
}

void KingSpawnSkill::OnDisable() {
    Leave();
    EnemyAttackSkill::OnDisable();
}

}  // namespace SkillEnemy
