#pragma once
// The flame gun and its evolved form: once per cooldown the gun spits fire for baseDuration seconds. A
// circle in front of the muzzle takes damage ticks (hit rate plus projectiles a second) while puffs of
// flame, twice as often, show the fire; the gun turns to its target once a second. The evolved flame also
// sets every enemy it touches on fire (a FlameGunBurningBullet on the enemy, its template), which keeps
// burning for a while after the last touch.
//
// The damage circle is sized and placed when the gun is taken: later area passives widen the puffs, not
// the circle.
#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "game/skills/ActiveSkill.h"

namespace Engine {
class CircleCollider2D;
}
namespace Unit {
class Enemy;
}

namespace Skill {

class FlameGunActiveSkill : public ActiveSkill {
public:
    // Pool key of one puff of the flame picture (an Effect::AnimationEffect).
    std::string flameFx;
    // Half-width in degrees of each puff's random tilt.
    float randomAngle = 15.0f;
    // The damage area (only its place and radius count): a child of the skill, put on the muzzle at Init.
    Engine::CircleCollider2D* damagingCircle = nullptr;
    // Layers the damage searches.
    Engine::LayerMask layerCast = 0;
    // The evolved burn: damage per tick as a share of the hit, tick period and length as multiples of the
    // skill's.
    float damageMul = 0.5f;
    float intervalMul = 1.0f;
    float durationMul = 0.7f;
    // Sound of each puff.
    std::string gunSfx;

    // Seconds between damage ticks, and between puffs (half of it); 0 when the flame has no ticks.
    float DamagePeriod() const;
    float PicturePeriod() const { return DamagePeriod() * 0.5f; }

    void Init() override;
    void Dispose() override;
    void ExcuteSkill() override;
    // One puff of flame at the muzzle.
    virtual void PlayFx();
    // One damage tick in the circle; the evolved flame sets what it hit on fire.
    virtual void CastDamage();

    void Configure(const Engine::JsonNode& node) override;

private:
    void Ignite(Unit::Enemy& e);

    // What the last damage tick hit.
    std::vector<Engine::GameObject*> hitList;
};

}  // namespace Skill
