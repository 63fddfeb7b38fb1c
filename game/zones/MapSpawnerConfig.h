#pragma once
// A zone's spawner template (content/spawners/spawner_N.json): which kinds come, how fast, how many at
// once, when bosses come and with what multipliers, when the boss warning sounds and how often breakable
// chests appear.
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/Curve.h"
#include "game/zones/EnemyInLevel.h"

namespace Manager {
class EnemyData;
}

namespace Data {

struct MapSpawnerConfig {
    // Which template this is (its number n in spawner_n), for the record.
    int templateId = 0;

    int startWarningTime = 90;
    int chestDropInterval = 20;
    std::vector<Game::EnemyInLevel> enemyInLevels;
    // Spawns per second at curve value 1; the curve gives the fraction over the zone's progress.
    float MaxEnemyInSec = 1.0f;
    Engine::Curve spawnIntervalCurve = Engine::Curve::Constant(1.0f);
    // Cap on enemies alive at once, at the start and at the end of the zone time.
    float startMaxEnemyInMap = 40.0f;
    float endMaxEnemyInMap = 120.0f;
    // In-zone difficulty reached at the end of the zone time.
    float zoneEndTimeMultiple = 2.0f;
    float bossInterval = 60.0f;
    float hpMulti = 40.0f;
    float dmgMulti = 10.0f;
    float expMulti = 50.0f;
    float weightMulti = 20.0f;

    // Kinds must be in the enemy catalogue and listed once each.
    static MapSpawnerConfig FromJson(const Engine::JsonNode& node, const Manager::EnemyData& enemies);
};

}  // namespace Data
