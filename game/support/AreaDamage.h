#pragma once
// An area hit as a weapon casts it, and what it can reach: enemies take the damage, breakable chests
// break. Kept here so that the area helpers need not know either kind.
#include <string_view>

#include "engine/physics/PhysicsTypes.h"

namespace Engine {
class Transform;
}

namespace Support {

struct AreaDamage {
    // The layers the cast reaches.
    Engine::LayerMask layerCast = 0;
    float damage = 0.0f;
    // Push-back away from `target` (the caster), when there is one.
    float force = 0.0f;
    const Engine::Transform* target = nullptr;
    // The effect spawned on each enemy hit (a pool key; none when empty), at this scale.
    std::string_view fxHit = {};
    float fxScale = 1.0f;
    // Electric hits stun.
    bool shocked = false;
};

class AreaDamageable {
public:
    virtual ~AreaDamageable() = default;
    // Takes the hit. True when it counts as an enemy hit: counted, and given the hit effect.
    virtual bool TakeAreaDamage(const AreaDamage& hit) = 0;
};

}  // namespace Support
