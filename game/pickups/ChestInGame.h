#pragma once
// A breakable chest the zone spawners set down every few seconds. It breaks when the vehicle or a player
// bullet touches it, or when an area hit reaches it; it then leaves one item drawn from the drop table.
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "game/support/AreaDamage.h"
#include "game/support/PoolingObject.h"

namespace Game {

class ChestInGame : public Pooling::PoolingObject, public Support::AreaDamageable {
public:
    // Pool key of the effect played where it breaks.
    std::string fxChestExplose;
    // Layers whose touch breaks it (the vehicle and the player's bullets); enemies walk over it.
    Engine::LayerMask breakMask = 0;

    // Breaks: the effect, the drop (NormalChestDie) and back to its pool. A chest already broken this
    // frame does not break twice.
    void Hit();
    // An area hit breaks it; it is not counted as an enemy hit.
    bool TakeAreaDamage(const Support::AreaDamage&) override {
        Hit();
        return false;
    }

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};

}  // namespace Game
