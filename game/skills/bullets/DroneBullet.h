#pragma once
// A drone's bomb. It marks where it will land, swerves out to one side of the straight line (through a
// point up to 45 degrees off it, on the circle whose diameter is the drop) and curves back in to land on the
// mark at BulletSpeed units a second; there it blows up: every enemy within half its area takes the hit.
// It flies over the crowd and touches nothing on the way.
#include <string>

#include "engine/core/Math.h"
#include "game/skills/bullets/PathFlight.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Pooling {
class PoolingObject;
}

namespace Bullet {

class DroneBullet : public PlayerBullet {
public:
    // ---- Configuration ----
    // Pool key of the landing mark.
    std::string fxPrefabs;
    // The mark's size against the bomb's area.
    float warningScale = 0.3f;
    // ---- Set by the skill ----
    // Where the bomb lands.
    Engine::Vector3 tarPos{};
    // The mark it put down, until it lands.
    Pooling::PoolingObject* warningIcon = nullptr;

    // The swerve: the side (+1 or -1) and the bend in whole degrees, 45 to 74.
    static constexpr int MinBend = 45;
    static constexpr int MaxBend = 74;
    // The point the bomb swerves through, from `from` to `to`.
    static Engine::Vector3 SwervePoint(Engine::Vector3 from, Engine::Vector3 to, int side, int bend);

    void ShotBullet() override;
    // The blast on landing.
    virtual void Explose();
    // A bomb returned before it lands takes its mark with it.
    void Despawn() override;
    void Configure(const Engine::JsonNode& node) override;

private:
    void ReturnMark();
    // The curve of the current flight.
    FlightPath flight;
};

}  // namespace Bullet
