#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {
class GameObject;
}

namespace Game {

// How the vehicle finds what to aim at: the nearest target by whole radii, out to MaxRangeCheck.
class TankRange : public Engine::Component {
public:
    // World units.
    int MaxRangeCheck = 15;
    // What counts as a target (the enemy layers, set in the scene).
    Engine::LayerMask layerEnemy = 0;

    // The object of a target collider within the smallest whole radius (1, 2, ...) that holds one, or none.
    Engine::GameObject* GetTarget() const;
};

}  // namespace Game
