/*
 * Turns waypoints into a polyline and moves a body along it by distance. Fly collects the start
 * and the waypoints in the FlightPath, has CatmullRom fill in the line, measures it with Length
 * and starts a tween from 0 to that length; each tween step asks PointAt for the place and
 * heading. Because the tween reads the FlightPath as it runs, an earlier flight on the same one
 * must be killed before Fly is called again.
 */
#include "game/skills/bullets/PathFlight.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

namespace Bullet {

namespace {
// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend. Halfway, the weights are
// -1/16, 9/16, 9/16 and -1/16.
Engine::Vector2 CatmullRomPoint(Engine::Vector2 p0, Engine::Vector2 p1, Engine::Vector2 p2, Engine::Vector2 p3,
                                float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
}  // namespace

std::vector<Engine::Vector2> PathFlight::CatmullRom(std::span<const Engine::Vector2> points, int perSegment) {
    std::vector<Engine::Vector2> out;
    CatmullRom(points, perSegment, out);
    return out;
}

// `points` must not view `out`, which is overwritten before the points are read. Three points at
// 10 per segment give 1 + 2 * 10 = 21.
void PathFlight::CatmullRom(std::span<const Engine::Vector2> points, int perSegment,
                            std::vector<Engine::Vector2>& out) {
    out.assign(points.begin(), points.end());
    if (points.size() < 2 || perSegment < 1) return;
    out.assign(1, points.front());
    const size_t n = points.size();
    auto at = [&](long i) -> Engine::Vector2 {
        // The missing neighbour is mirrored through the end: points at 0 and 1 get one at -1. With
        // just two points, all four are evenly spaced and the curve is a straight line.
        if (i < 0) return 2.0f * points[0] - points[1];
        if (i >= static_cast<long>(n)) return 2.0f * points[n - 1] - points[n - 2];
        return points[static_cast<size_t>(i)];
    };
    for (size_t s = 0; s + 1 < n; ++s) {
        const long i = static_cast<long>(s);
        for (int k = 1; k <= perSegment; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(perSegment);
            // The segment's end is copied, not computed, so the curve meets each given point
            // without rounding error.
            out.push_back(k == perSegment ? points[s + 1]
                                          : CatmullRomPoint(at(i - 1), at(i), at(i + 1), at(i + 2), t));
        }
    }
}

float PathFlight::Length(std::span<const Engine::Vector2> line) {
    float length = 0.0f;
    for (size_t i = 1; i < line.size(); ++i) length += Engine::Vector2::Distance(line[i - 1], line[i]);
    return length;
}

// Walks the line, taking each segment's length off the distance. On (0,0), (3,0), (3,4) a distance
// of 5 leaves 2 for the second segment: the point (3,2), heading (0,1). An empty line returns
// before `direction` is written.
Engine::Vector2 PathFlight::PointAt(std::span<const Engine::Vector2> line, float distance,
                                    Engine::Vector2* direction) {
    if (line.empty()) return {};
    Engine::Vector2 lastDir{0.0f, 1.0f};
    for (size_t i = 1; i < line.size(); ++i) {
        const Engine::Vector2 step = line[i] - line[i - 1];
        const float len = step.Magnitude();
        // Repeated points have no heading and would divide by zero; the last real heading is kept.
        if (len <= 0.0f) continue;
        lastDir = step / len;
        if (distance <= len) {
            if (direction) *direction = lastDir;
            return line[i - 1] + lastDir * std::max(distance, 0.0f);
        }
        distance -= len;
    }
    // Past the end, or on a line without length, the last point is returned with the last heading
    // found, or straight up if there was none.
    if (direction) *direction = lastDir;
    return line.back();
}

Engine::Tween& PathFlight::Fly(Engine::World& world, Engine::Transform& t,
                               std::span<const Engine::Vector3> waypoints, float speed, FlightPath& path) {
    const Engine::Vector3 start = t.Position();
    path.through.assign(1, {start.x, start.y});
    for (const Engine::Vector3& w : waypoints) path.through.push_back({w.x, w.y});
    CatmullRom(path.through, PointsPerSegment, path.line);
    path.body = &t;
    path.z = start.z;
    // Tweening the distance rather than the curve's parameter keeps the speed steady even where
    // the points lie unevenly. A length of 12 at speed 6 takes 2 seconds.
    const float length = Length(path.line);
    const float seconds = speed > 0.0f ? length / speed : 0.0f;
    // One pointer in the callback: it fits the callback's own storage, so nothing is allocated for it.
    FlightPath* flight = &path;
    return world.Tweens()
        .Value(0.0f, length, seconds,
               [flight](float along) {
                   Engine::Vector2 dir;
                   const Engine::Vector2 p = PointAt(flight->line, along, &dir);
                   flight->body->SetPosition({p.x, p.y, flight->z});
                   // The up axis along the way.
                   flight->body->SetRotation(dir.Angle() - 90.0f);
               })
        .SetEase(Engine::Ease::Linear)
        .SetTarget(&t);
}

}  // namespace Bullet
