#pragma once

namespace Data {

// The twelve numbers of an active or evolved skill. The skill data holds the level-1 record; a weapon works
// on a copy to which the level-up texts of its levels are applied.
struct ActiveSkillConfig {
    // Projectiles or objects per activation.
    int BaseBulletNumb = 0;
    // Seconds from one activation to the next.
    float BaseCooldown = 0.0f;
    // Damage of one hit in percent of the player's attack (100 = the attack value).
    float BaseDamage = 0.0f;
    // World units per second for flying projectiles, degrees per second for parts that turn.
    float BaseBulletSpeed = 0.0f;
    // Size of the area or body in world units; circular damage uses half of it as radius.
    float BaseAreaScale = 0.0f;
    // Seconds that a lasting effect lives.
    float BaseDuration = 0.0f;
    // Damage ticks per second of a lasting effect.
    float BaseHitPerSec = 0.0f;
    // Secondary effects: chain jumps, waves, links between spears.
    int BaseHitEffect = 0;
    // Push-back per point of damage handed to the enemy with each hit.
    float PushBackForce = 0.0f;
    int MaxLevel = 1;
    // Weight when offers are drawn at random.
    int Priority = 0;
    // May be drawn at random for a player who does not hold it.
    bool IsFreeToDrop = false;

    // Copies every field into `config`: the one way a working copy is made.
    void CoppyTo(ActiveSkillConfig& config) const { config = *this; }

    friend bool operator==(const ActiveSkillConfig&, const ActiveSkillConfig&) = default;
};

}  // namespace Data
