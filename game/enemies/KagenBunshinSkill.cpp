/*
 * Waits for the owner's death signal, then summons ShadowCount enemies around the skill's position
 * and gives them the colour of the owner's body sprite.
 */
#include "game/enemies/KagenBunshinSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySkillHelper.h"
#include "game/enemies/EnemySpriteController.h"

namespace SkillEnemy {

void KagenBunshinSkill::OnInit() {
    Leave();
    dieListener = Owner->OnEnemyDie.Add([this](Unit::Enemy&) {
        Leave();
        ExcuteSkill();
    });
}

void KagenBunshinSkill::ExcuteSkill() {
    if (!Owner || shadowPrefabs.empty()) return;
    Engine::Random& random = GetWorld().GetRandom();
    const Engine::SpriteRenderer* look =
        Owner->enemySpriteController ? Owner->enemySpriteController->spr : nullptr;
    for (int i = 0; i < ShadowCount; ++i) {
        // Each shadow draws its own point in the unit disc: at parentScale 1.5 it appears at most
        // 1.5 units away.
        const Engine::Vector3 p = Position() + Engine::Vector3(random.InsideUnitCircle() * parentScale);
        SpawnSkillEffect(fxSkill, p, 1.0f);
        Unit::Enemy* shadow = SpawnSummoned(*Owner, shadowPrefabs, p, false);
        // Without a sprite to copy from or to colour, the shadow still appears, in its own colour.
        if (shadow && look && shadow->enemySpriteController && shadow->enemySpriteController->spr)
            shadow->enemySpriteController->spr->SetColor(look->GetColor());
    }
}

void KagenBunshinSkill::Leave() {
    if (Owner && dieListener) Owner->OnEnemyDie.Remove(dieListener);
    dieListener = 0;
}

void KagenBunshinSkill::OnDisable() {
    Leave();
    EnemyAttackSkill::OnDisable();
}

}  // namespace SkillEnemy
