#include "game/enemies/EnemyStats.h"

#include <limits>

namespace Unit {

// Ranges: Hp 1-10000000, Damage, skillDamage 0-1000000, MoveSpeed and skillBulletSpeed 0-1000, ExpDrop
// 0-10000, ChanceToDrop 0-100 (%), weight 0.01-1000000; the spawners' multipliers stay within a float.
EnemyStats EnemyStats::FromJson(const Engine::JsonNode& node) {
    const float big = 1e6f;
    EnemyStats s;
    if (!node.IsObject()) {
        node.Error("expected an object with the enemy's base numbers");
        return s;
    }
    s.Hp = node.Float("Hp", s.Hp, true, 1.0f, 1e7f);
    s.Damage = node.Float("Damage", s.Damage, true, 0.0f, big);
    s.MoveSpeed = node.Float("MoveSpeed", s.MoveSpeed, true, 0.0f, 1000.0f);
    s.ExpDrop = node.Int("ExpDrop", s.ExpDrop, true, 0, 10000);
    s.ChanceToDrop = node.Int("ChanceToDrop", s.ChanceToDrop, true, 0, 100);
    // Knock-back divides by the mass, so it must be above zero.
    s.weight = node.Float("weight", s.weight, true, 0.01f, big);
    node.Array("Skills", false).ForEach([&](const Engine::JsonNode& k) {
        SkillStats skill;
        if (!k.IsObject()) {
            k.Error("expected {\"skillDamage\": number, \"skillBulletSpeed\": number}");
        } else {
            skill.skillDamage = k.Float("skillDamage", 0.0f, true, 0.0f, big);
            skill.skillBulletSpeed = k.Float("skillBulletSpeed", 0.0f, true, 0.0f, 1000.0f);
        }
        s.Skills.push_back(skill);
    });
    return s;
}

}  // namespace Unit
