/*
 * Turns a spawner template in JSON into a MapSpawnerConfig. Fields are read with the struct's
 * defaults and a range, and then the list of kinds is checked entry by entry against the enemy
 * catalogue. A fault is reported on its node and reading goes on, so one pass can name several
 * faults. The caller therefore gets a filled structure in either case and has to look at the
 * reported errors to know whether the template is valid.
 */
#include "game/zones/MapSpawnerConfig.h"

#include <limits>
#include <set>

#include "game/enemies/EnemyData.h"

namespace Data {

// Ranges of a spawner template: times (startWarningTime, chestDropInterval, bossInterval) up to a day,
// MaxEnemyInSec 0-100 spawns a second, startMaxEnemyInMap and endMaxEnemyInMap 0-1000 enemies alive,
// zoneEndTimeMultiple and expMulti 0-1000, hpMulti and dmgMulti 0-1000000, weightMulti 0.01-1000000.
MapSpawnerConfig MapSpawnerConfig::FromJson(const Engine::JsonNode& node, const Manager::EnemyData& enemies) {
    const float big = 1e6f;
    const int day = 86400;
    MapSpawnerConfig c;
    // Nothing can be read from another type of node, so the defaults go back with an empty list of
    // kinds.
    if (!node.IsObject()) {
        node.Error("expected a spawner template (an object)");
        return c;
    }
    c.startWarningTime = node.Int("startWarningTime", c.startWarningTime, false, 0, day);
    // The warning fires once and may come at 0, but chests repeat at this interval, so it starts
    // at 1.
    c.chestDropInterval = node.Int("chestDropInterval", c.chestDropInterval, false, 1, day);
    c.MaxEnemyInSec = node.Float("MaxEnemyInSec", c.MaxEnemyInSec, true, 0.0f, 100.0f);
    // Without a curve the error is reported and the default stays, a constant 1 that means the
    // full rate.
    if (node.Has("spawnIntervalCurve"))
        c.spawnIntervalCurve = Engine::Curve::FromJson(node["spawnIntervalCurve"]);
    else
        node.ErrorAt("spawnIntervalCurve",
                     "expected a curve of the spawn rate's fraction over progress 0..1");
    c.startMaxEnemyInMap = node.Float("startMaxEnemyInMap", c.startMaxEnemyInMap, true, 0.0f, 1000.0f);
    c.endMaxEnemyInMap = node.Float("endMaxEnemyInMap", c.endMaxEnemyInMap, true, 0.0f, 1000.0f);
    c.zoneEndTimeMultiple = node.Float("zoneEndTimeMultiple", c.zoneEndTimeMultiple, true, 0.0f, 1000.0f);
    // Bosses come on a repeating timer: a tiny interval would flood the field.
    c.bossInterval = node.Float("bossInterval", c.bossInterval, false, 1.0f, float(day));
    c.hpMulti = node.Float("hpMulti", c.hpMulti, false, 0.0f, big);
    c.dmgMulti = node.Float("dmgMulti", c.dmgMulti, false, 0.0f, big);
    c.expMulti = node.Float("expMulti", c.expMulti, true, 0.0f, 1000.0f);
    // A boss's mass is its weight times this; knock-back divides by the mass.
    c.weightMulti = node.Float("weightMulti", c.weightMulti, false, 0.01f, big);

    Engine::JsonNode list = node.Array("enemyInLevels");
    std::set<std::string, std::less<>> seen;
    list.ForEach([&](const Engine::JsonNode& e) {
        if (!e.IsObject()) {
            e.Error("expected {\"enemy\": kind, \"curvePriority\": curve}");
            return;
        }
        Game::EnemyInLevel entry;
        entry.enemy = e.String("enemy", "", true);
        if (e["enemy"].IsString()) {
            // An unknown kind is not entered in seen, so listing it twice reports it as unknown
            // both times and never as a repeat.
            if (!enemies.Has(entry.enemy))
                e.ErrorAt("enemy",
                          "expected an enemy kind of content/enemies.json, found \"" + entry.enemy + "\"");
            else if (!seen.insert(entry.enemy).second)
                e.ErrorAt("enemy", "expected each kind once, found \"" + entry.enemy + "\" again");
        }
        if (e.Has("curvePriority")) {
            entry.curvePriority = Engine::Curve::FromJson(e["curvePriority"]);
            // The first negative key is enough for one report per curve.
            // MapSpawner::CalculateValue also raises negative weights to 0 when it evaluates the
            // curve.
            for (const Engine::Keyframe& k : entry.curvePriority.Keys())
                if (k.value < 0.0f) {
                    e.ErrorAt("curvePriority", "expected weights of 0 or more");
                    break;
                }
        } else {
            e.ErrorAt("curvePriority", "expected a curve of the kind's weight over progress 0..1");
        }
        // A faulty entry is added too, so a list holding just that one is not also reported as
        // empty. Entries that are not objects returned earlier and do not count.
        c.enemyInLevels.push_back(std::move(entry));
    });
    if (list.IsArray() && c.enemyInLevels.empty()) list.Error("expected at least one enemy kind");
    return c;
}

}  // namespace Data
