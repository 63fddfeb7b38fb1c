/*
 * Builds the enemy catalogue from JSON and reports broken references at the node that holds them.
 * FromJson reads and indexes the kinds first, then the bullets, effects and ropes, and only then
 * checks the names that bullets and skills use, because those checks ask the finished lists and
 * map. Find answers from the map, which holds positions in listEnemy, so a change to that list
 * needs another GenerateDictionary before the next lookup.
 */
#include "game/enemies/EnemyData.h"

#include <algorithm>
#include <set>

namespace Manager {

namespace {

template <class T>
bool HasKey(const std::vector<T>& list, std::string_view key) {
    // A linear scan with an exact, case-sensitive match; the piece lists have no map of their own
    // as the kinds do.
    return std::any_of(list.begin(), list.end(), [&](const T& t) { return t.Key == key; });
}

// Reads an optional list of pieces; a key given twice, or taken by another list, is reported at its entry.
template <class T>
void ReadParts(const Engine::JsonNode& root, const char* name, std::vector<T>& out,
               std::set<std::string, std::less<>>& keys) {
    Engine::JsonNode list = root.Array(name, false);
    for (size_t i = 0; i < list.Size(); ++i) {
        out.push_back(T::FromJson(list[i]));
        const std::string& key = out.back().Key;
        // An empty key never enters the set, so several records without a key are not also
        // reported as repeats of each other. A repeated record stays in its list; only the error
        // marks it.
        if (!key.empty() && !keys.insert(key).second)
            list[i].ErrorAt("Key", "expected a pool key that no other enemy piece has, found \"" + key +
                                       "\" again");
    }
}

}  // namespace

// The first template of a key wins: with the keys a, b, a the map holds a -> 0 and b -> 1, and the
// result is {2}. The third template stays in listEnemy, but Find does not reach it.
std::vector<size_t> EnemyData::GenerateDictionary() {
    std::vector<size_t> duplicates;
    enemyDictData.clear();
    for (size_t i = 0; i < listEnemy.size(); ++i)
        if (!enemyDictData.emplace(listEnemy[i].poolingKey, i).second) duplicates.push_back(i);
    return duplicates;
}

// The pointer leads into listEnemy, so it must not be kept across anything that adds, removes or
// moves templates. An unknown key gives null.
const Data::EnemyTemplate* EnemyData::Find(std::string_view poolingKey) const {
    auto it = enemyDictData.find(poolingKey);
    return it == enemyDictData.end() ? nullptr : &listEnemy[it->second];
}

bool EnemyData::HasBullet(std::string_view key) const { return HasKey(listBullet, key); }
bool EnemyData::HasEffect(std::string_view key) const { return HasKey(listEffect, key); }
bool EnemyData::HasRope(std::string_view key) const { return HasKey(listRope, key); }

EnemyData EnemyData::FromJson(const Engine::JsonNode& root) {
    EnemyData data;
    Engine::JsonNode list = root.Array("enemies");
    list.ForEach(
        [&](const Engine::JsonNode& n) { data.listEnemy.push_back(Data::EnemyTemplate::FromJson(n)); });
    // The IsArray test keeps this message for an array that is there but empty.
    if (list.IsArray() && data.listEnemy.empty()) list.Error("expected at least one enemy kind");
    // This call also fills the map that every Has below relies on, so it must stay ahead of the
    // skill checks.
    for (size_t i : data.GenerateDictionary())
        list[i].ErrorAt("poolingKey", "expected a poolingKey that no other kind has, found \"" +
                                          data.listEnemy[i].poolingKey + "\" again");

    // One set serves the kinds and all three piece lists, so an effect that takes the key of an
    // enemy kind is reported just like a repeated effect.
    std::set<std::string, std::less<>> keys;
    for (const Data::EnemyTemplate& kind : data.listEnemy) keys.insert(kind.poolingKey);
    ReadParts(root, "enemyBullets", data.listBullet, keys);
    ReadParts(root, "enemyEffects", data.listEffect, keys);
    ReadParts(root, "ropes", data.listRope, keys);
    for (const Data::EnemyBulletTemplate& b : data.listBullet)
        if (!b.hitFx.empty() && !data.HasEffect(b.hitFx)) {
            // A template keeps no link to its JSON node, so the record to report is found again by
            // its key.
            Engine::JsonNode bullets = root["enemyBullets"];
            for (size_t i = 0; i < bullets.Size(); ++i)
                if (bullets[i].String("Key") == b.Key)
                    bullets[i].ErrorAt("hitFx", "expected the key of an enemyEffects record, found \"" +
                                                    b.hitFx + "\"");
        }

    // What each skill names must exist in this file.
    for (size_t i = 0; i < data.listEnemy.size() && i < list.Size(); ++i) {
        // Templates and nodes are paired by position, skill k of kind i with node k of list[i];
        // both sizes bound the loops, so neither side is read past its end.
        const Engine::JsonNode skills = list[i]["skills"];
        const std::vector<Data::EnemySkillConfig>& configs = data.listEnemy[i].skills;
        for (size_t k = 0; k < configs.size() && k < skills.Size(); ++k) {
            const Data::EnemySkillConfig& s = configs[k];
            const Engine::JsonNode node = skills[k];
            // An empty value means that the skill names nothing there, which is allowed; only a
            // name that leads nowhere is an error.
            auto need = [&](const char* key, const std::string& value, bool ok, const char* what) {
                if (!value.empty() && !ok)
                    node.ErrorAt(key, std::string("expected the key of ") + what + ", found \"" + value + "\"");
            };
            need("bulletPrefabs", s.bulletPrefabs, data.HasBullet(s.bulletPrefabs), "an enemyBullets record");
            // These three fields name enemy kinds, not pieces. The map is complete by now, so a
            // kind may name one that stands later in the file, or itself.
            need("huckBuster", s.huckBuster, data.Has(s.huckBuster), "an enemy kind");
            need("shadowPrefabs", s.shadowPrefabs, data.Has(s.shadowPrefabs), "an enemy kind");
            need("enemyToSpawn", s.enemyToSpawn, data.Has(s.enemyToSpawn), "an enemy kind");
            need("spidermanRopePrefabs", s.spidermanRopePrefabs, data.HasRope(s.spidermanRopePrefabs),
                 "a ropes record");
            for (auto [key, value] : {std::pair{"smokeFx", &s.smokeFx}, std::pair{"fxExplose1", &s.fxExplose1},
                                      std::pair{"fxExplose2", &s.fxExplose2}, std::pair{"fxSkill", &s.fxSkill},
                                      std::pair{"spawnFx", &s.spawnFx}})
                need(key, *value, data.HasEffect(*value), "an enemyEffects record");
        }
    }
    return data;
}

}  // namespace Manager
