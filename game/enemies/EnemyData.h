#pragma once
// The catalogue of enemy kinds (content/enemies.json): every kind's template, and a map from pool key to
// template. The scene registers one pool per kind from it; the spawner templates name kinds by their key.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentReader.h"
#include "game/enemies/EnemyTemplate.h"

namespace Manager {

class EnemyData {
public:
    std::vector<Data::EnemyTemplate> listEnemy;
    // poolingKey -> index in listEnemy.
    std::map<std::string, size_t, std::less<>> enemyDictData;

    // Rebuilds the map from the list. A key that an earlier template already has is left out and returned.
    std::vector<size_t> GenerateDictionary();

    const Data::EnemyTemplate* Find(std::string_view poolingKey) const;
    bool Has(std::string_view poolingKey) const { return Find(poolingKey) != nullptr; }

    // The "enemies" array of content/enemies.json; a repeated key is an error at its entry.
    static EnemyData FromJson(const Engine::JsonNode& root);
};

}  // namespace Manager
