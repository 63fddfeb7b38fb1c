#pragma once
// One enemy kind as authored in content/enemies.json: its pool key, base numbers, looks, size and physics
// layer. The pool builds every enemy of the kind from it.
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "game/enemies/EnemySkillConfig.h"
#include "game/enemies/EnemyStats.h"

namespace Data {

struct EnemyTemplate {
    // The kind's name and the key of its pool.
    std::string poolingKey;
    // Physics layer: "Enemy" for walking kinds, "FlyingEnemy" for flying ones.
    std::string layer = "Enemy";
    Unit::EnemyStats enemyStats;
    // Seconds between two contact hits on the vehicle.
    float impactInterval = 1.0f;
    // Death drops nothing.
    bool dontDropOnDie = false;
    // The enemy skills on the kind, in order (one entry of enemyStats.Skills each).
    std::vector<EnemySkillConfig> skills;
    // Walk animation frames (sprite ids) and seconds per frame.
    std::vector<std::string> spriteSet;
    float animFrameRate = 0.15f;
    // The sprite shown over the enemy when hit, and for how long.
    std::string spriteFlash;
    float flashTime = 0.1f;
    // Size at scale 1: the solid body that keeps enemies apart, the contact-damage area, the drawing.
    float colliderRadius = 0.4f;
    float impactRadius = 0.45f;
    float spriteScale = 1.0f;

    bool IsFlying() const { return layer == "FlyingEnemy"; }
    // The sorting layer its sprites are drawn on.
    const char* SortingLayer() const;

    static EnemyTemplate FromJson(const Engine::JsonNode& node);
};

}  // namespace Data
