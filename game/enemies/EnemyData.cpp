#include "game/enemies/EnemyData.h"

namespace Manager {

std::vector<size_t> EnemyData::GenerateDictionary() {
    std::vector<size_t> duplicates;
    enemyDictData.clear();
    for (size_t i = 0; i < listEnemy.size(); ++i)
        if (!enemyDictData.emplace(listEnemy[i].poolingKey, i).second) duplicates.push_back(i);
    return duplicates;
}

const Data::EnemyTemplate* EnemyData::Find(std::string_view poolingKey) const {
    auto it = enemyDictData.find(poolingKey);
    return it == enemyDictData.end() ? nullptr : &listEnemy[it->second];
}

EnemyData EnemyData::FromJson(const Engine::JsonNode& root) {
    EnemyData data;
    Engine::JsonNode list = root.Array("enemies");
    list.ForEach(
        [&](const Engine::JsonNode& n) { data.listEnemy.push_back(Data::EnemyTemplate::FromJson(n)); });
    if (list.IsArray() && data.listEnemy.empty()) list.Error("expected at least one enemy kind");
    for (size_t i : data.GenerateDictionary())
        list[i].ErrorAt("poolingKey", "expected a poolingKey that no other kind has, found \"" +
                                          data.listEnemy[i].poolingKey + "\" again");
    return data;
}

}  // namespace Manager
