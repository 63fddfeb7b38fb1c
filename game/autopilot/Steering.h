#pragma once
// Where the autopilot wants the vehicle to go: away from the nearby crowd (each enemy pushes with a weight
// over its squared distance, bosses harder), out of the lane of an enemy shot coming at it, towards the
// nearest pickups, and back towards the middle of the map when it has wandered far. Pure arithmetic on
// positions, so it can be checked on its own.
#include <vector>

#include "engine/core/Math.h"

namespace Game {

class Steering {
public:
    struct Threat {
        Engine::Vector2 position;
        float weight = 1.0f;
    };

    // Something worth driving over: a pickup or a breakable chest; the weight scales its pull.
    struct Pickup {
        Engine::Vector2 position;
        float weight = 1.0f;
    };

    // An enemy shot in the air: where it is, the way it flies (a unit vector) and where it will stop.
    struct Shot {
        Engine::Vector2 position;
        Engine::Vector2 direction;
        Engine::Vector2 destination;
    };

    struct Settings {
        // Enemies farther than this are ignored.
        float threatRadius = 5.0f;
        // Closer than this an enemy counts as this close (no division by zero on contact).
        float minThreatDistance = 0.35f;
        // The pull of one pickup of weight 1 at distance 1 (weaker with distance, as 1 / d).
        float pickupWeight = 0.3f;
        float pickupRadius = 9.0f;
        // How many of the nearest pickups pull.
        int pickupCount = 5;
        // Past this distance from the origin the vehicle is drawn back, harder the farther it is.
        float homeRadius = 25.0f;
        float homeWeight = 0.05f;
        // A shot whose line passes closer than shotLane to the vehicle, and which is no farther off than
        // shotRadius along it, pushes the vehicle sideways out of its lane: harder the nearer its line and
        // the sooner it arrives.
        float shotLane = 1.1f;
        float shotRadius = 6.0f;
        float shotWeight = 1.5f;
        // Below this the sum counts as nothing near: the vehicle heads for the nearest pickup, or the finger
        // lifts when there is none.
        float deadZone = 0.004f;
    };

    // A unit direction, or zero when nothing pushes or pulls enough. With nothing near, the nearest pickup
    // however far away.
    static Engine::Vector2 Direction(Engine::Vector2 position, const std::vector<Threat>& threats,
                                     const std::vector<Pickup>& pickups, const Settings& settings,
                                     const std::vector<Shot>& shots = {});
    // The raw sum before it is cut to a unit direction.
    static Engine::Vector2 Sum(Engine::Vector2 position, const std::vector<Threat>& threats,
                               const std::vector<Pickup>& pickups, const Settings& settings,
                               const std::vector<Shot>& shots = {});
    // The sideways push of the shots alone.
    static Engine::Vector2 Dodge(Engine::Vector2 position, const std::vector<Shot>& shots,
                                 const Settings& settings);
};

}  // namespace Game
