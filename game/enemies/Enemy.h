#pragma once
// A pooled enemy. Spawners take it from its pool, place it and call Init; weapons hurt it through
// TakeDamage; the run hears of its hits and its death. It is advanced by the
// enemy spawner once per frame (OnUpdate), not by the engine.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/enemies/EnemyHost.h"
#include "game/enemies/EnemyStats.h"
#include "game/common/Signal.h"
#include "game/support/AreaDamage.h"
#include "game/support/PoolingObject.h"

namespace Engine {
class CircleCollider2D;
class Transform;
}  // namespace Engine
namespace AI {
class EnemyMover;
}
namespace SkillEnemy {
class EnemyAttackSkill;
}
class EnemySpriteController;

namespace Unit {

class EnemyImpactZone;

class Enemy : public Pooling::PoolingObject, public Support::AreaDamageable {
public:
    // ---- Companions and per-kind configuration (set when the kind's template is built) ----
    EnemySpriteController* enemySpriteController = nullptr;
    AI::EnemyMover* mover = nullptr;
    // Contact damage, on a trigger of its own child object.
    EnemyImpactZone* impactZone = nullptr;
    Engine::CircleCollider2D* impactBody = nullptr;
    float impactRadius = 0.45f;
    // The solid body that keeps enemies apart; its radius and mass follow the enemy's size and weight.
    Engine::CircleCollider2D* body = nullptr;
    float colliderRadius = 0.4f;
    float impactInterval = 1.0f;
    bool dontDropOnDie = false;
    std::optional<EnemyStats> enemyStats;
    std::vector<SkillEnemy::EnemyAttackSkill*> skills;
    std::vector<std::string> spriteSet;
    float animFrameRate = 0.15f;
    std::string spriteFlash;
    float flashTime = 0.1f;

    // What it walks towards: the vehicle.
    Engine::Transform* Target = nullptr;

    // Every hit: where, how much, whether critical.
    Utils::Signal<Engine::Vector3, float, bool> OnReviceDamage;
    // After every hit: electric shock, whether a hit effect is wanted.
    Utils::Signal<bool, bool> OnTakeDamage;
    Utils::Signal<Enemy&> OnEnemyDie;

    // ---- Numbers ----
    virtual float MaxHP() const { return maxHp; }
    virtual float CurrentHp() const { return currentHp; }
    virtual float MoveSpeed() const { return moveSpeed; }
    virtual int ExpDrop() const { return expDrop; }
    virtual bool CanTakeDamage() const { return canTakeDamage; }
    virtual bool IsAlive() const { return isAlive; }
    virtual float Mass() const { return mass; }
    virtual float ParentScale() const { return parentScale; }

    // ---- Life ----
    // A freshly spawned enemy: its numbers from the run's difficulty at this moment and the spawner's
    // multipliers (kept while the difficulty grows), animation, contact damage and skills started.
    virtual void Init(const EnemyInit& init = {});
    virtual void InitStats(float multi, const EnemyInit& init);
    // A hit of `value`. pushBackForce is the weapon's push-back per point of damage (negative pulls in),
    // target the object pushed away from (null: the vehicle), shock picks the electric hit sprite, showHit is
    // handed to the listeners. A critical hit (the vehicle's crit rate, with a luck re-roll) deals double.
    virtual void TakeDamage(float value, float pushBackForce = 0.0f,
                            const Engine::Transform* target = nullptr, bool shock = false,
                            bool showHit = true);
    // An area hit: TakeDamage(damage, force, target, shocked, true).
    bool TakeAreaDamage(const Support::AreaDamage& hit) override;
    virtual void Die();
    // Leaves the spawner's list of active enemies and the run manager's handlers, then goes back to the pool.
    void Despawn() override;

    const std::string& EnemyId() const { return poolingKey; }
    bool IsBoss() const { return isBoss; }
    int ChanceToDropExp() const { return chanceToDropExp; }
    float ImpactDamage() const { return impactDamage; }
    // The spawner's multipliers, for enemies this one summons.
    float HpMul() const { return hpMul; }
    float DmgMul() const { return dmgMul; }
    float ExpMul() const { return expMul; }
    float WeightMul() const { return weightMul; }
    // The spawner's per-frame update.
    void OnUpdate(float t);

    // Which hand-out of this pooled object is current (counts up on every spawn).
    unsigned SpawnSerial() const { return spawnSerial; }
    // Set by the enemy spawner while the enemy is in its list of active enemies.
    bool inActiveList = false;
    // The spawner that listed it; it leaves that list when it goes back to its pool.
    EnemyHost* host = nullptr;

protected:
    void OnSpawn() override;

private:
    bool RollCritical();
    void Unsubscribe();

    float maxHp = 0.0f;
    float currentHp = 0.0f;
    float moveSpeed = 0.0f;
    float mass = 1.0f;
    int expDrop = 0;
    float impactDamage = 0.0f;
    bool isAlive = false;
    bool canTakeDamage = false;
    bool isBoss = false;
    float parentScale = 1.0f;
    int chanceToDropExp = 0;
    float hpMul = 1.0f;
    float dmgMul = 1.0f;
    float expMul = 1.0f;
    float weightMul = 1.0f;

    Utils::Signal<Enemy&>::Id dieHandler = 0;
    Utils::Signal<Engine::Vector3, float, bool>::Id hitHandler = 0;
    unsigned spawnSerial = 0;
};

}  // namespace Unit
