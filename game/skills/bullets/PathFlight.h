#pragma once
// Flights along a smooth curve: a Catmull-Rom curve through the points a body must pass, drawn flat on the
// ground, flown at a steady speed with the body's up axis along the way (bullets point up). The drones'
// bombs swerve through a point beside the straight line; the spear flies a curve of one point, a straight
// line.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Transform;
class Tween;
class World;
}  // namespace Engine

namespace Bullet {

// The storage of one body's flights, kept by the body so that a flight allocates nothing once the body
// has flown its first ones.
struct FlightPath {
    std::vector<Engine::Vector2> through;
    std::vector<Engine::Vector2> line;
    Engine::Transform* body = nullptr;
    float z = 0.0f;
};

class PathFlight {
public:
    PathFlight() = delete;

    // Points per segment between two points the curve passes.
    static constexpr int PointsPerSegment = 10;

    // The curve through `points` in order (the first is where it starts), `perSegment` points for each
    // segment between two of them: the first point, then perSegment points per segment ending on the next.
    // Each end is taken as its own neighbour's mirror, so the curve leaves and arrives without a kink. Fewer
    // than two points give the points themselves.
    static std::vector<Engine::Vector2> CatmullRom(std::span<const Engine::Vector2> points, int perSegment);
    // The same curve written into `out` (its storage reused).
    static void CatmullRom(std::span<const Engine::Vector2> points, int perSegment, std::vector<Engine::Vector2>& out);

    // The length of a polyline, and the point and direction at `distance` along it (clamped to its ends).
    static float Length(std::span<const Engine::Vector2> line);
    static Engine::Vector2 PointAt(std::span<const Engine::Vector2> line, float distance,
                                   Engine::Vector2* direction = nullptr);

    // Flies `t` from where it is through `waypoints` (the last is where it arrives) at `speed` world units a
    // second, linear, turning its up axis along the curve; the tween is one of t's own, so killing t's
    // tweens ends the flight. A speed of 0 or less arrives at once. The curve is kept in `path`, which must
    // outlive the flight (a member of the flying body).
    static Engine::Tween& Fly(Engine::World& world, Engine::Transform& t, std::span<const Engine::Vector3> waypoints,
                              float speed, FlightPath& path);
};

}  // namespace Bullet
