/*
 * Works out which way the vehicle should drive, as a unit vector, or zero for no heading.
 * Direction takes the vector from Sum, which starts with the push of Dodge and adds the pushes of
 * threats, the pulls of pickups and a pull back towards the origin, so the weights in the settings
 * compete within one sum. Only when that sum is too weak does Direction fall back to the nearest
 * pickup. Nothing is kept between calls.
 */
#include "game/autopilot/Steering.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Game {

using Engine::Vector2;

Vector2 Steering::Dodge(Vector2 position, const std::vector<Shot>& shots, const Settings& settings) {
    Vector2 sum;
    // A lane of zero turns dodging off and keeps the division by shotLane below valid.
    if (settings.shotLane <= 0.0f) return sum;
    for (const Shot& shot : shots) {
        const Vector2 rel = position - shot.position;
        // Distance ahead of the shot along its path; this holds only if the shot's direction has
        // unit length.
        const float along = rel.x * shot.direction.x + rel.y * shot.direction.y;
        // Already past the vehicle, too far off, or stopping short of it.
        if (along <= 0.0f || along > settings.shotRadius) continue;
        const Vector2 toEnd = shot.destination - shot.position;
        const float reach = toEnd.x * shot.direction.x + toEnd.y * shot.direction.y;
        if (along > reach + settings.shotLane) continue;
        const Vector2 side = rel - shot.direction * along;
        const float off = side.Magnitude();
        if (off >= settings.shotLane) continue;
        // Dead on: step to the shot's left.
        const Vector2 out = off > 1e-4f ? side / off : Vector2{-shot.direction.y, shot.direction.x};
        // The push grows as the vehicle nears the middle of the lane and as the shot gets closer.
        // With weight 2, lane 1, 0.25 off the line and 3 ahead it is 2 * 0.75 / 3 = 0.5. The floor
        // of 0.5 keeps a very near shot from swamping the sum.
        sum += out * (settings.shotWeight * (1.0f - off / settings.shotLane) / std::max(along, 0.5f));
    }
    return sum;
}

Vector2 Steering::Sum(Vector2 position, const std::vector<Threat>& threats,
                      const std::vector<Pickup>& pickups, const Settings& settings,
                      const std::vector<Shot>& shots) {
    Vector2 sum = Dodge(position, shots, settings);
    const float reach = settings.threatRadius * settings.threatRadius;
    for (const Threat& t : threats) {
        const Vector2 away = position - t.position;
        const float sqr = away.SqrMagnitude();
        if (sqr > reach) continue;
        // Closer than the minimum counts as the minimum, which caps the push. Beyond it the push
        // falls with the square of the distance: weight 1 gives 0.25 at 2 units and 0.0625 at 4.
        const float d = std::max(std::sqrt(sqr), settings.minThreatDistance);
        // An enemy exactly on the vehicle pushes nowhere in particular; its neighbours decide.
        if (sqr <= 1e-10f) continue;
        sum += away / std::sqrt(sqr) * (t.weight / (d * d));
    }

    // The nearest few pickups, nearest first (ties by list order, so the choice is reproducible).
    constexpr int MaxPulls = 8;
    // The clamp keeps every index below inside the fixed array.
    const int wanted = std::clamp(settings.pickupCount, 0, MaxPulls);
    std::array<std::pair<float, int>, MaxPulls> nearest{};
    int found = 0;
    const float pickupReach = settings.pickupRadius * settings.pickupRadius;
    for (int i = 0; i < static_cast<int>(pickups.size()) && wanted > 0; ++i) {
        const float sqr = (pickups[static_cast<size_t>(i)].position - position).SqrMagnitude();
        if (sqr > pickupReach) continue;
        if (found < wanted) {
            nearest[static_cast<size_t>(found++)] = {sqr, i};
        } else if (sqr < nearest[static_cast<size_t>(wanted - 1)].first) {
            // The list is full and sorted, so its last slot holds the farthest pickup kept, the
            // one to give up.
            nearest[static_cast<size_t>(wanted - 1)] = {sqr, i};
        } else {
            continue;
        }
        // Moves the new entry forward to its place. With two wanted, squared distances 9, 4, 1
        // leave 9, then 4 and 9, then 1 and 4.
        for (int k = found - 1;
             k > 0 && nearest[static_cast<size_t>(k)].first < nearest[static_cast<size_t>(k - 1)].first; --k)
            std::swap(nearest[static_cast<size_t>(k)], nearest[static_cast<size_t>(k - 1)]);
    }
    for (int k = 0; k < found; ++k) {
        const Pickup& pickup = pickups[static_cast<size_t>(nearest[static_cast<size_t>(k)].second)];
        const Vector2 toward = pickup.position - position;
        const float d = std::sqrt(nearest[static_cast<size_t>(k)].first);
        // A pickup right under the vehicle has no direction, and dividing by its distance would
        // break the sum.
        if (d <= 1e-5f) continue;
        sum += toward / d * (pickup.weight * settings.pickupWeight / std::max(d, 1.0f));
    }

    const float fromHome = position.Magnitude();
    // No pull inside the home radius; outside it grows evenly from zero. With radius 10 it is half
    // of homeWeight at 15 units and all of it at 20.
    if (fromHome > settings.homeRadius && settings.homeRadius > 0.0f)
        sum += position / fromHome *
               (-settings.homeWeight * (fromHome - settings.homeRadius) / settings.homeRadius);
    return sum;
}

Vector2 Steering::Direction(Vector2 position, const std::vector<Threat>& threats,
                            const std::vector<Pickup>& pickups, const Settings& settings,
                            const std::vector<Shot>& shots) {
    const Vector2 sum = Sum(position, threats, pickups, settings, shots);
    const float length = sum.Magnitude();
    // The second test matters when deadZone is zero: opposing pulls that cancel out must not lead
    // to a division by zero.
    if (length >= settings.deadZone && length > 0.0f) return sum / length;
    // Nothing near to flee or to take: head for the nearest pickup, however far (first in list on ties).
    float best = -1.0f;
    Vector2 toward;
    for (const Pickup& p : pickups) {
        const Vector2 d = p.position - position;
        const float sqr = d.SqrMagnitude();
        // A negative best means no pickup has been found yet; one the vehicle already stands on is
        // passed over.
        if (sqr > 1e-6f && (best < 0.0f || sqr < best)) {
            best = sqr;
            toward = d;
        }
    }
    return best > 0.0f && settings.pickupWeight > 0.0f ? toward / std::sqrt(best) : Vector2{};
}

}  // namespace Game
