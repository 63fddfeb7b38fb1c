#pragma once
// The base numbers of one enemy kind, before the run's difficulty and the spawner's multipliers.
#include <vector>

#include "engine/content/ContentReader.h"

namespace Unit {

struct EnemyStats {
    // One entry per enemy skill on the enemy, in the same order.
    struct SkillStats {
        float skillDamage = 0.0f;
        float skillBulletSpeed = 0.0f;
    };

    float Hp = 100.0f;
    float Damage = 10.0f;
    // World units per second.
    float MoveSpeed = 1.5f;
    int ExpDrop = 1;
    // Percent (0-100) that the death drops its experience.
    int ChanceToDrop = 100;
    // Base mass for knock-back and crowding.
    float weight = 1.0f;
    std::vector<SkillStats> Skills;

    static EnemyStats FromJson(const Engine::JsonNode& node);
};

}  // namespace Unit
