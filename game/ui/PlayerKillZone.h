#pragma once
// Tester mode's kill zone: an area on the vehicle that kills every enemy whose collider enters it.
#include "engine/core/Component.h"

namespace Engine {
class Collider2D;
class GameObject;
class World;
}  // namespace Engine

class PlayerKillZone : public Engine::Component {
public:
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    // An inactive zone of `radius` world units under `vehicle`, on the player bullets' layer.
    static PlayerKillZone& Build(Engine::World& world, Engine::GameObject& vehicle, float radius);
};
