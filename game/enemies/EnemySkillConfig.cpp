/*
 * Turns one JSON record of an enemy's skill into an EnemySkillConfig and reports what does not
 * fit. FromJson reads the class name first, because the name picks both the list in KeysOf that
 * the record's keys are checked against and the branch that reads their values. Classes, KeysOf
 * and that chain of branches spell the six names separately, so a new class has to be entered in
 * all three, and a new key in KeysOf and in its branch. Fields of the other classes keep the
 * struct's defaults.
 */
#include "game/enemies/EnemySkillConfig.h"

#include <algorithm>

namespace Data {

namespace {

// The keys each class reads besides "Class" and "detectRange".
const std::vector<std::string_view>& KeysOf(std::string_view cls) {
    // The lists are static, so each is built once and the returned reference stays valid; the
    // views point at string literals, which live as long as the program.
    static const std::vector<std::string_view> shot{"bulletPrefabs", "maxDistance", "randomInterval",
                                                    "interval",      "minInterval", "maxInterval"};
    static const std::vector<std::string_view> teleport{"cooldown", "DistanceTele", "smokeFx"};
    static const std::vector<std::string_view> huck{"huckBuster", "fxExplose1", "fxExplose2"};
    static const std::vector<std::string_view> shadows{"shadowPrefabs", "fxSkill"};
    static const std::vector<std::string_view> king{"enemyToSpawn", "numberSpawn", "spawnFx",
                                                    "distanceToSpawn", "percentHpToSpawn"};
    static const std::vector<std::string_view> rope{"spidermanRopePrefabs", "offsetPos"};
    // A name outside the six gets this empty list, so that any key but the two common ones counts
    // as unexpected.
    static const std::vector<std::string_view> none;
    if (cls == "EnemyShotSkill") return shot;
    if (cls == "EnemyTeleportSkill") return teleport;
    if (cls == "CallHuckBusterSkill") return huck;
    if (cls == "KagenBunshinSkill") return shadows;
    if (cls == "KingSpawnSkill") return king;
    if (cls == "SpidermanSkill") return rope;
    return none;
}

// Joins the names in the order of Classes() for the error text; the comma is put before each name
// but the first, so none trails.
std::string ClassList() {
    std::string list;
    for (std::string_view c : EnemySkillConfig::Classes()) {
        if (!list.empty()) list += ", ";
        list += c;
    }
    return list;
}

}  // namespace

const std::vector<std::string_view>& EnemySkillConfig::Classes() {
    static const std::vector<std::string_view> classes{"EnemyShotSkill",    "EnemyTeleportSkill",
                                                       "CallHuckBusterSkill", "KagenBunshinSkill",
                                                       "KingSpawnSkill",    "SpidermanSkill"};
    return classes;
}

// Ranges: intervals and the cooldown 0.05-1000000 s (a timer of 0 would fire every frame), distances
// 0-1000 units, 1-100 minions, the hit-point share 0-1.
EnemySkillConfig EnemySkillConfig::FromJson(const Engine::JsonNode& node) {
    const float big = 1e6f;
    EnemySkillConfig s;
    // A record of the wrong type yields a config with an empty Class, for which
    // EnemySkillFactory::AddSkill adds no component.
    if (!node.IsObject()) {
        node.Error("expected an enemy skill (an object with its \"Class\")");
        return s;
    }
    s.Class = node.String("Class", "", true);
    const auto& classes = Classes();
    // Only a string is compared with the list; a Class that is absent or of another type is left
    // to the required read above. An unknown name returns before the key check, which would
    // otherwise report the keys of that record too.
    if (node["Class"].IsString() && std::find(classes.begin(), classes.end(), s.Class) == classes.end()) {
        node.ErrorAt("Class", "expected one of " + ClassList() + ", found \"" + s.Class + "\"");
        return s;
    }
    const std::vector<std::string_view>& keys = KeysOf(s.Class);
    node.ForEachMember([&](const std::string& key, const Engine::JsonNode&) {
        if (key == "Class" || key == "detectRange") return;
        // A KingSpawnSkill record with a "cooldown" is reported here, since only
        // EnemyTeleportSkill lists that key. The loop goes on afterwards, so several stray keys
        // show up in one pass.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            node.ErrorAt(key, "expected no \"" + key + "\" in a " + s.Class + " (it reads none)");
    });
    // The numeric reads pass the field's own initial value as the default, which keeps the
    // defaults in the struct alone.
    s.detectRange = node.Float("detectRange", s.detectRange, false, 0.0f, 1000.0f);

    if (s.Class == "EnemyShotSkill") {
        s.bulletPrefabs = node.String("bulletPrefabs", "", true);
        s.maxDistance = node.Float("maxDistance", s.maxDistance, false, 0.0f, 1000.0f);
        s.randomInterval = node.Bool("randomInterval", s.randomInterval);
        s.interval = node.Float("interval", s.interval, false, 0.05f, big);
        s.minInterval = node.Float("minInterval", s.minInterval, false, 0.05f, big);
        s.maxInterval = node.Float("maxInterval", s.maxInterval, false, 0.05f, big);
        // Compared after both reads because either may have kept its default: a record that gives
        // only a minInterval of 8 meets the default maxInterval of 5 and is reported. Equal bounds
        // pass, and the test runs even when randomInterval is false.
        if (s.maxInterval < s.minInterval)
            node.ErrorAt("maxInterval", "expected a number no smaller than minInterval (" +
                                            std::to_string(s.minInterval) + ")");
    } else if (s.Class == "EnemyTeleportSkill") {
        s.cooldown = node.Float("cooldown", s.cooldown, false, 0.05f, big);
        s.DistanceTele = node.Float("DistanceTele", s.DistanceTele, false, 0.0f, 1000.0f);
        s.smokeFx = node.String("smokeFx");
    } else if (s.Class == "CallHuckBusterSkill") {
        s.huckBuster = node.String("huckBuster", "", true);
        s.fxExplose1 = node.String("fxExplose1");
        s.fxExplose2 = node.String("fxExplose2");
    } else if (s.Class == "KagenBunshinSkill") {
        s.shadowPrefabs = node.String("shadowPrefabs", "", true);
        s.fxSkill = node.String("fxSkill");
    } else if (s.Class == "KingSpawnSkill") {
        s.enemyToSpawn = node.String("enemyToSpawn", "", true);
        s.numberSpawn = node.Int("numberSpawn", s.numberSpawn, false, 1, 100);
        s.spawnFx = node.String("spawnFx");
        s.distanceToSpawn = node.Float("distanceToSpawn", s.distanceToSpawn, false, 0.0f, 1000.0f);
        s.percentHpToSpawn = node.Float("percentHpToSpawn", s.percentHpToSpawn, false, 0.0f, 1.0f);
    } else if (s.Class == "SpidermanSkill") {
        s.spidermanRopePrefabs = node.String("spidermanRopePrefabs", "", true);
        s.offsetPos = node.Float("offsetPos", s.offsetPos, false, 0.0f, 1000.0f);
    }
    return s;
}

}  // namespace Data
