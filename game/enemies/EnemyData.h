#pragma once
// The catalogue of enemy kinds (content/enemies.json): every kind's template, and a map from pool key to
// template, with the pooled pieces their skills use (bullets, effects, ropes). The scene registers one pool
// per kind and per piece from it; the spawner templates name kinds by their key.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentReader.h"
#include "game/enemies/EnemyParts.h"
#include "game/enemies/EnemyTemplate.h"

namespace Manager {

class EnemyData {
public:
    std::vector<Data::EnemyTemplate> listEnemy;
    // poolingKey -> index in listEnemy.
    std::map<std::string, size_t, std::less<>> enemyDictData;
    // What the enemies' skills take out of the pools.
    std::vector<Data::EnemyBulletTemplate> listBullet;
    std::vector<Data::EnemyEffectTemplate> listEffect;
    std::vector<Data::EnemyRopeTemplate> listRope;

    // Rebuilds the map from the list. A key that an earlier template already has is left out and returned.
    std::vector<size_t> GenerateDictionary();

    const Data::EnemyTemplate* Find(std::string_view poolingKey) const;
    bool Has(std::string_view poolingKey) const { return Find(poolingKey) != nullptr; }
    bool HasBullet(std::string_view key) const;
    bool HasEffect(std::string_view key) const;
    bool HasRope(std::string_view key) const;

    // The "enemies" array of content/enemies.json and the optional "enemyBullets", "enemyEffects" and
    // "ropes" arrays; a repeated key is an error at its entry, and so is a skill naming a kind, bullet,
    // effect or rope that the file does not have.
    static EnemyData FromJson(const Engine::JsonNode& root);
};

}  // namespace Manager
