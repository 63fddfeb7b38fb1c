/*
 * Turns a parsed skill record into a component: the class name picks the type, the component is
 * added to the given object and the record's fields are copied into it. Each branch sets the
 * fields of its own class, and what the skills share is set once after the chain through the base
 * pointer. OnInit is not called here.
 */
#include "game/enemies/EnemySkillFactory.h"

#include "engine/core/GameObject.h"
#include "game/enemies/CallHuckBusterSkill.h"
#include "game/enemies/EnemyShotSkill.h"
#include "game/enemies/EnemyTeleportSkill.h"
#include "game/enemies/KagenBunshinSkill.h"
#include "game/enemies/KingSpawnSkill.h"
#include "game/enemies/SpidermanSkill.h"

namespace SkillEnemy {

// A name without a branch here yields null with no message, so the branches must keep up with
// EnemySkillConfig::Classes().
EnemyAttackSkill* EnemySkillFactory::AddSkill(Engine::GameObject& go, const Data::EnemySkillConfig& c) {
    EnemyAttackSkill* skill = nullptr;
    if (c.Class == "EnemyShotSkill") {
        // The numbers are set after AddComponent returns, so nothing that runs while the component
        // is being added may rely on them.
        auto& s = go.AddComponent<EnemyShotSkill>();
        s.maxDistance = c.maxDistance;
        s.randomInterval = c.randomInterval;
        s.interval = c.interval;
        s.minInterval = c.minInterval;
        s.maxInterval = c.maxInterval;
        skill = &s;
    } else if (c.Class == "EnemyTeleportSkill") {
        auto& s = go.AddComponent<EnemyTeleportSkill>();
        s.cooldown = c.cooldown;
        s.DistanceTele = c.DistanceTele;
        s.smokeFx = c.smokeFx;
        skill = &s;
    } else if (c.Class == "CallHuckBusterSkill") {
        auto& s = go.AddComponent<CallHuckBusterSkill>();
        s.huckBuster = c.huckBuster;
        s.fxExplose1 = c.fxExplose1;
        s.fxExplose2 = c.fxExplose2;
        skill = &s;
    } else if (c.Class == "KagenBunshinSkill") {
        auto& s = go.AddComponent<KagenBunshinSkill>();
        s.shadowPrefabs = c.shadowPrefabs;
        s.fxSkill = c.fxSkill;
        skill = &s;
    } else if (c.Class == "KingSpawnSkill") {
        auto& s = go.AddComponent<KingSpawnSkill>();
        s.enemyToSpawn = c.enemyToSpawn;
        s.numberSpawn = c.numberSpawn;
        s.spawnFx = c.spawnFx;
        s.distanceToSpawn = c.distanceToSpawn;
        s.percentHpToSpawn = c.percentHpToSpawn;
        skill = &s;
    } else if (c.Class == "SpidermanSkill") {
        auto& s = go.AddComponent<SpidermanSkill>();
        s.spidermanRopePrefabs = c.spidermanRopePrefabs;
        s.offsetPos = c.offsetPos;
        skill = &s;
    }
    if (skill) {
        // Only EnemyShotSkill records read a bulletPrefabs key; the other classes pass on an empty
        // one.
        skill->bulletPrefabs = c.bulletPrefabs;
        skill->detectRange = c.detectRange;
    }
    return skill;
}

}  // namespace SkillEnemy
