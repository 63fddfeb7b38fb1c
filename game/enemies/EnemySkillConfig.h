#pragma once
// One enemy skill as an enemy kind carries it in content/enemies.json: its class and the numbers and
// templates of that class. The kind's template adds one component of the class per record, in order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentReader.h"

namespace Data {

struct EnemySkillConfig {
    // EnemyShotSkill, EnemyTeleportSkill, CallHuckBusterSkill, KagenBunshinSkill, KingSpawnSkill or
    // SpidermanSkill.
    std::string Class;

    // ---- Every skill ----
    // Diameter of the skill's range area around the enemy; 0: no area.
    float detectRange = 0.0f;

    // ---- EnemyShotSkill ----
    // Pool key of its bullet (an "enemyBullets" record).
    std::string bulletPrefabs;
    // How far a bullet flies towards the vehicle; 0: to where the vehicle stood when it was fired.
    float maxDistance = 0.0f;
    // One interval drawn in [minInterval, maxInterval] when the enemy starts, kept for its whole life;
    // otherwise every `interval` seconds.
    bool randomInterval = false;
    float interval = 3.0f;
    float minInterval = 1.0f;
    float maxInterval = 5.0f;

    // ---- EnemyTeleportSkill ----
    float cooldown = 3.0f;
    float DistanceTele = 2.0f;
    std::string smokeFx;

    // ---- CallHuckBusterSkill: the enemy kind dropped from the sky where the owner died ----
    std::string huckBuster;
    std::string fxExplose1;
    std::string fxExplose2;

    // ---- KagenBunshinSkill: the kind of the three shadows left where the owner died ----
    std::string shadowPrefabs;
    std::string fxSkill;

    // ---- KingSpawnSkill: a ring of minions once the owner falls below a share of its hit points ----
    std::string enemyToSpawn;
    int numberSpawn = 6;
    std::string spawnFx;
    float distanceToSpawn = 2.0f;
    float percentHpToSpawn = 0.3f;

    // ---- SpidermanSkill: the enemy swings in on a rope from above the screen ----
    std::string spidermanRopePrefabs;
    float offsetPos = 2.0f;

    // The class names that a record may give.
    static const std::vector<std::string_view>& Classes();

    // A record of an enemy kind's "skills" list. Only the keys of its class are read; any other key is
    // reported, so a number meant for another class is not silently ignored.
    static EnemySkillConfig FromJson(const Engine::JsonNode& node);
};

}  // namespace Data
