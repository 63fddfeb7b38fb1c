/*
 * Carries one pooled enemy from spawn to return. Init turns its stats and the spawner's
 * multipliers into working numbers and connects the run to its signals; TakeDamage then lowers its
 * health until Die takes over. Die hands out the consequences of the death and ends in Despawn,
 * which disconnects the run and gives the object back. isAlive gates both damage and death, so
 * hits count only between Init and the death or Despawn.
 */
#include "game/enemies/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyAttackSkill.h"
#include "game/enemies/EnemyImpactZone.h"
#include "game/enemies/EnemyMover.h"
#include "game/enemies/EnemySpriteController.h"
#include "game/player/Player.h"
#include "game/common/Constant.h"
#include "game/common/RunContext.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Unit {

void Enemy::OnSpawn() {
    // The object keeps its address when reused, so a holder of a pointer can compare serials to
    // tell one life from the next.
    ++spawnSerial;
}

void Enemy::Init(const EnemyInit& init) {
    // What it walks at: the vehicle.
    if (host && host->Target())
        Target = host->Target();
    else if (Player* player = Player::Get())
        Target = &player->GetTransform();
    isBoss = init.isBoss;
    hpMul = init.hpMul;
    dmgMul = init.dmgMul;
    expMul = init.expMul;
    weightMul = init.weightMulti;

    // The run's difficulty is read once, now: the enemy keeps these numbers while it grows.
    Game::RunContext* run = Game::Run();
    const float m = run ? run->GetMultiple() : 1.0f;
    // Starts the skills too. Those that subscribe to OnEnemyDie in OnInit therefore stand ahead of
    // the run's handler added below, and are called before it.
    InitStats(m, init);
    if (enemySpriteController) enemySpriteController->Init(*this);
    isAlive = true;

    // Without this, a second Init on the same object would report each hit and death to the run
    // twice.
    Unsubscribe();
    dieHandler = OnEnemyDie.Add([](Enemy& e) {
        if (Game::RunContext* r = Game::Run()) r->OnEnemyDie(e);
    });
    hitHandler = OnReviceDamage.Add([](Engine::Vector3 pos, float damage, bool crit) {
        if (Game::RunContext* r = Game::Run()) r->OnEnemyHit(pos, damage, crit);
    });
}

// Without stats it logs and returns early, so the size, numbers, mover and skills stay as they
// were.
void Enemy::InitStats(float multi, const EnemyInit& init) {
    const float hpMulValue = init.hpMul;
    const float dmgMulValue = init.dmgMul;
    const float expMulValue = init.expMul;
    const float weightMulti = init.weightMulti;
    const float scaleEnemy = init.scaleEnemy;
    if (!enemyStats) {
        Engine::Log::Error("Null Enemy Stats");
        return;
    }
    const EnemyStats& s = *enemyStats;
    parentScale = scaleEnemy;
    // Base health 100 with a run difficulty of 1.5 and a spawner multiplier of 2 gives 300.
    maxHp = currentHp = s.Hp * multi * hpMulValue;
    moveSpeed = s.MoveSpeed;
    // Contact damage follows the run's difficulty only; the damage multiplier is for the skills.
    impactDamage = s.Damage * multi;
    mass = s.weight * weightMulti;
    // The cast drops the fraction: 3 experience at a multiplier of 1.5 is 4.5, stored as 4.
    expDrop = static_cast<int>(static_cast<float>(s.ExpDrop) * expMulValue);
    chanceToDropExp = s.ChanceToDrop;
    GetTransform().SetLocalScale({parentScale, parentScale, parentScale});
    if (body) {
        body->SetRadius(colliderRadius * parentScale);
        body->SetMass(mass);
    }
    if (impactZone) impactZone->SetOwner(this, impactDamage, impactInterval);
    if (impactBody) impactBody->SetRadius(impactRadius * parentScale);
    if (mover) mover->Init(*this);
    if (!skills.empty()) {
        // Skills and their stats are paired by index, so a difference in count starts none of them
        // rather than giving one the numbers of another.
        if (skills.size() != s.Skills.size()) {
            Engine::Log::Error("Enemy:{}Skill Lenght Invalid!", GetGameObject().Name());
        } else {
            for (size_t i = 0; i < skills.size(); ++i)
                skills[i]->Init(*this, s.Skills[i].skillDamage * multi * dmgMulValue,
                                s.Skills[i].skillBulletSpeed, parentScale);
        }
    }
}

// Rolls once on the crit rate, and after a failure luck may grant one more roll at the same rate.
// A rate of 30 is passed as the pair 70 and 30; without a player both rate and luck are 0.
bool Enemy::RollCritical() {
    // The vehicle's crit rate and luck, in percent.
    const Player* player = Player::Get();
    const float critRate = player ? player->CritRate() : 0.0f;
    const float luck = player ? player->Luck() : 0.0f;
    Engine::Random& random = GetWorld().GetRandom();
    bool crit = Support::Helper::Random_Conditional(random, 100.0f - critRate, critRate);
    if (!crit && Support::Helper::IsLuckApply(random, luck))
        crit = Support::Helper::Random_Conditional(random, 100.0f - critRate, critRate);
    return crit;
}

void Enemy::TakeDamage(float value, float pushBackForce, const Engine::Transform* target, bool shock,
                       bool showHit) {
    if (!isAlive) return;
    const bool crit = RollCritical();
    const float damage = crit ? value * static_cast<float>(Utils::Constant::CRIT_MULTIPLE / 100) : value;
    currentHp -= damage;
    OnReviceDamage.Invoke(GetTransform().Position(), damage, crit);
    // Matters for a negative value, which raises health: it cannot go above the maximum.
    if (currentHp > maxHp) currentHp = maxHp;
    // A killing hit gives no push. Otherwise the push grows with the damage after the critical
    // roll: 20 damage at a force of 0.5 pushes with 10.
    if (currentHp <= 0.0f)
        Die();
    else if (mover)
        mover->OnTakeHit(damage * pushBackForce, target);
    OnTakeDamage.Invoke(shock, showHit);
}

bool Enemy::TakeAreaDamage(const Support::AreaDamage& hit) {
    TakeDamage(hit.damage, hit.force, hit.target, hit.shocked, true);
    return true;
}

void Enemy::Die() {
    if (!isAlive) return;
    // Cleared before anything is raised, so a listener that hurts this enemy again is turned away
    // and the death is not handled twice.
    isAlive = false;
    // A boss leaves its rewards before anything else of its death.
    Game::RunContext* run = Game::Run();
    if (isBoss && run) run->BossDie(*this);

    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler && !pooler->fxEnemyDie.empty() && pooler->Prefabs().Has(pooler->fxEnemyDie)) {
        if (Pooling::PoolingObject* fx =
                Support::Helper::Spawn(pooler->fxEnemyDie, GetTransform().Position())) {
            fx->GetTransform().SetLocalScale({parentScale, parentScale, parentScale});
            const bool flipped = enemySpriteController && enemySpriteController->IsFlipped();
            if (auto* sprite = fx->GetGameObject().GetComponentInChildren<Engine::SpriteRenderer>())
                sprite->SetFlipX(flipped);
        }
    }

    // Raised before Despawn, while the position, multipliers and subscriptions of this life are
    // still in place for the listeners.
    OnEnemyDie.Invoke(*this);

    if (run && run->IsMode(GameType::Tutorial))
        GetWorld().Bus().Emit(isBoss ? Utils::Constant::TUT_ON_LEVEL_TUT_END
                                     : Utils::Constant::TUT_ON_FIRST_ENEMY_DIE);
    Despawn();
}

void Enemy::Unsubscribe() {
    if (dieHandler) OnEnemyDie.Remove(dieHandler);
    if (hitHandler) OnReviceDamage.Remove(hitHandler);
    dieHandler = hitHandler = 0;
}

// Also the way out for an enemy removed without dying: no rewards, effect or death signal. The
// host is told first, and the base call that returns the object to the pool comes last.
void Enemy::Despawn() {
    if (host) host->RemoveEnemy(*this);
    Unsubscribe();
    isAlive = false;
    Pooling::PoolingObject::Despawn();
}

void Enemy::OnUpdate(float t) {
    if (mover) mover->OnUpdate(t);
    if (impactZone) impactZone->OnUpdate(t);
    // Skill pointers are used without a null check, unlike the mover and impact zone, so the list
    // must hold no null entry.
    for (SkillEnemy::EnemyAttackSkill* skill : skills) skill->OnUpdate(t);
}

}  // namespace Unit
