/*
 * Reads the endless template from JSON and moves each kind's spawn weight from minute to minute.
 * Reading reports problems through the node and carries on with the next value, so one load can
 * report several. Each set leaves the reader in its start-of-run state; the spawner then works on
 * its own copy, calling Reset at the start of a run and OnMinute for each minute.
 */
#include "game/zones/EndlessMapSpawnerConfig.h"

#include <algorithm>
#include <functional>
#include <set>

#include "game/enemies/EnemyData.h"

namespace Game {

void EndlessSpawnSet::Reset() {
    currentMinutes = 1;
    currentPriority = startPriority;
}

// The weight is worked out from the start value every time, not added to the last one, so limiting
// it in one minute does not distort later ones. With start 1, threshold 3, change 2 and maximum
// 100, the first two calls leave it at 1 (counter 2, then 3) and the third gives 1 + 2 * (4 - 3) =
// 3.
void EndlessSpawnSet::OnMinute() {
    currentMinutes += 1;
    if (currentMinutes < mintuteStartPriorityAdd) return;
    const float grown =
        startPriority + prioriAddEachMinutes * static_cast<float>(currentMinutes - mintuteStartPriorityAdd);
    // The maximum applies only from the threshold on: a start of 10 with a maximum of 5 holds 10
    // until then and drops to 5. A maximum of 0 turns the kind off.
    currentPriority = maxPriority > 0.0f ? std::clamp(grown, 0.0f, maxPriority) : 0.0f;
}

}  // namespace Game

namespace Data {

// Ranges of the endless template: times up to a day (bosses at least a second apart), the cap 0-2000
// enemies alive (and its growth up to 100 a second), the spawn rate 0-1000 a second (and its growth up to 100
// a second), multipliers and their growth 0-1000 (hpMulti and dmgMulti up to 1000000, weightMulti from 0.01);
// a kind's weights 0-1000 and their change a minute -1000 to 1000, its starting minute 0-100000.
EndlessMapSpawnerConfig EndlessMapSpawnerConfig::FromJson(const Engine::JsonNode& node,
                                                          const Manager::EnemyData& enemies) {
    const float big = 1e6f;
    const float day = 86400.0f;
    EndlessMapSpawnerConfig c;
    if (!node.IsObject()) {
        node.Error("expected the endless spawner template (an object)");
        return c;
    }
    c.startWarningTime = node.Float("startWarningTime", c.startWarningTime, true, 0.0f, day);
    c.chestInterval = node.Float("chestInterval", c.chestInterval, true, 1.0f, day);
    c.multiplierOnMinutes = node.Float("multiplierOnMinutes", c.multiplierOnMinutes, false, 0.0f, 1000.0f);
    c.bossSpawnInterval = node.Float("bossSpawnInterval", c.bossSpawnInterval, false, 1.0f, day);
    c.startMaxEnemyInMap = node.Float("startMaxEnemyInMap", c.startMaxEnemyInMap, false, 0.0f, 2000.0f);
    c.maxEnemyAddPerSec = node.Float("maxEnemyAddPerSec", c.maxEnemyAddPerSec, false, 0.0f, 100.0f);
    c.maxMaxEnemyInMAp = node.Float("maxMaxEnemyInMAp", c.maxMaxEnemyInMAp, false, 0.0f, 2000.0f);
    // The spawner divides 1 by this rate, hence a lower limit above 0; at 0.01 the attempts are
    // 100 seconds apart.
    c.startEnemyPerSec = node.Float("startEnemyPerSec", c.startEnemyPerSec, false, 0.01f, 1000.0f);
    c.enemyPerSecAddedPerSec =
        node.Float("enemyPerSecAddedPerSec", c.enemyPerSecAddedPerSec, false, 0.0f, 100.0f);
    c.maxEnemyPerSec = node.Float("maxEnemyPerSec", c.maxEnemyPerSec, false, 0.01f, 1000.0f);
    c.hpMulti = node.Float("hpMulti", c.hpMulti, false, 0.0f, big);
    c.dmgMulti = node.Float("dmgMulti", c.dmgMulti, false, 0.0f, big);
    c.expMulti = node.Float("expMulti", c.expMulti, true, 0.0f, 1000.0f);
    c.weightMulti = node.Float("weightMulti", c.weightMulti, false, 0.01f, big);
    c.startCoinMultiple = node.Float("startCoinMultiple", c.startCoinMultiple, false, 0.0f, 1000.0f);
    c.coinMultipleAddPerMin = node.Float("coinMultipleAddPerMin", c.coinMultipleAddPerMin, false, 0.0f, 1000.0f);

    Engine::JsonNode list = node.Array("spawnSets");
    std::set<std::string, std::less<>> seen;
    list.ForEach([&](const Engine::JsonNode& e) {
        if (!e.IsObject()) {
            e.Error("expected {\"enemy\": kind, \"startPriority\": weight, ...}");
            return;
        }
        Game::EndlessSpawnSet set;
        set.enemy = e.String("enemy", "", true);
        if (e["enemy"].IsString()) {
            // A kind that fails either check is reported, but its set is still added below, so the
            // empty-list check does not fire as well.
            if (!enemies.Has(set.enemy))
                e.ErrorAt("enemy", "expected an enemy kind of content/enemies.json, found \"" + set.enemy + "\"");
            else if (!seen.insert(set.enemy).second)
                e.ErrorAt("enemy", "expected each kind once, found \"" + set.enemy + "\" again");
        }
        set.startPriority = e.Float("startPriority", set.startPriority, false, 0.0f, 1000.0f);
        set.mintuteStartPriorityAdd = e.Int("mintuteStartPriorityAdd", set.mintuteStartPriorityAdd, false, 0, 100000);
        set.prioriAddEachMinutes = e.Float("prioriAddEachMinutes", set.prioriAddEachMinutes, false, -1000.0f, 1000.0f);
        set.maxPriority = e.Float("maxPriority", set.maxPriority, false, 0.0f, 1000.0f);
        // Copies the weight just read into the current one, which would otherwise still hold the
        // default 1.
        set.Reset();
        c.spawnSets.push_back(std::move(set));
    });
    if (list.IsArray() && c.spawnSets.empty()) list.Error("expected at least one enemy kind");
    return c;
}

}  // namespace Data
