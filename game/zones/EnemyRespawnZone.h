#pragma once
// A trigger area: whatever runs into it is put back at a spawn position on the screen's border. The scene
// places such areas where enemies should re-enter from the border; their layer decides what they catch.
#include "engine/core/Component.h"

namespace Game {

class EnemyRespawnZone : public Engine::Component {
public:
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};

}  // namespace Game
