#pragma once
// Overlap and push-out tests between circles and rotated boxes, in world space. Touching counts as
// overlapping. Used by the physics step and queries, and directly by area damage.
#include <cmath>

#include "engine/core/Math.h"

namespace Engine::Geometry2D {

struct Circle {
    Vector2 center{};
    float radius = 0.0f;
};

// A box of half size `halfExtents`, rotated by `angle` degrees counter-clockwise about its centre.
struct Box {
    Vector2 center{};
    Vector2 halfExtents{};
    float angle = 0.0f;
};

// A box with its rotation turned into its local x axis (cos, sin), for repeated tests.
struct OrientedBox {
    Vector2 center{};
    Vector2 halfExtents{};
    Vector2 axis{1.0f, 0.0f};

    static OrientedBox From(const Box& box) {
        return {box.center, box.halfExtents, Vector2::FromAngle(box.angle)};
    }
};

// Smallest move that separates two shapes: move the second along `normal` (unit, from the first towards the
// second) by `depth`, or share that move between them.
struct Penetration {
    Vector2 normal{1.0f, 0.0f};
    float depth = 0.0f;
};

// Half extents of the axis-aligned box around a rotated box.
inline Vector2 AabbHalfExtents(const OrientedBox& b) {
    float c = std::fabs(b.axis.x), s = std::fabs(b.axis.y);
    return {b.halfExtents.x * c + b.halfExtents.y * s, b.halfExtents.x * s + b.halfExtents.y * c};
}

// Point p in the box's own frame (relative to its centre).
inline Vector2 ToLocal(const OrientedBox& b, Vector2 p) {
    Vector2 d = p - b.center;
    return {d.x * b.axis.x + d.y * b.axis.y, -d.x * b.axis.y + d.y * b.axis.x};
}

inline bool Overlap(const Circle& a, const Circle& b) {
    float dx = b.center.x - a.center.x, dy = b.center.y - a.center.y;
    float r = a.radius + b.radius;
    return dx * dx + dy * dy <= r * r;
}

inline bool Overlap(const Circle& a, const OrientedBox& b) {
    Vector2 p = ToLocal(b, a.center);
    float qx = std::clamp(p.x, -b.halfExtents.x, b.halfExtents.x);
    float qy = std::clamp(p.y, -b.halfExtents.y, b.halfExtents.y);
    float dx = p.x - qx, dy = p.y - qy;
    return dx * dx + dy * dy <= a.radius * a.radius;
}
inline bool Overlap(const OrientedBox& a, const Circle& b) {
    return Overlap(b, a);
}

// Separating axis test on the four face normals.
inline bool Overlap(const OrientedBox& a, const OrientedBox& b) {
    Vector2 d = b.center - a.center;
    const Vector2 axes[4] = {a.axis, {-a.axis.y, a.axis.x}, b.axis, {-b.axis.y, b.axis.x}};
    for (const Vector2& n : axes) {
        float ra = a.halfExtents.x * std::fabs(Vector2::Dot(a.axis, n)) +
                   a.halfExtents.y * std::fabs(Vector2::Cross(a.axis, n));
        float rb = b.halfExtents.x * std::fabs(Vector2::Dot(b.axis, n)) +
                   b.halfExtents.y * std::fabs(Vector2::Cross(b.axis, n));
        if (std::fabs(Vector2::Dot(d, n)) > ra + rb) return false;
    }
    return true;
}

inline bool Overlap(const Circle& a, const Box& b) {
    return Overlap(a, OrientedBox::From(b));
}
inline bool Overlap(const Box& a, const Circle& b) {
    return Overlap(b, OrientedBox::From(a));
}
inline bool Overlap(const Box& a, const Box& b) {
    return Overlap(OrientedBox::From(a), OrientedBox::From(b));
}

// Circles on the same centre have no direction of their own: they part along `fallback`.
inline bool Penetrate(const Circle& a, const Circle& b, Penetration& out, Vector2 fallback = {1.0f, 0.0f}) {
    float dx = b.center.x - a.center.x, dy = b.center.y - a.center.y;
    float r = a.radius + b.radius;
    float d2 = dx * dx + dy * dy;
    if (d2 >= r * r) return false;
    float d = std::sqrt(d2);
    if (d > 0.0f) {
        out.normal = {dx / d, dy / d};
    } else {
        out.normal = fallback;
    }
    out.depth = r - d;
    return true;
}

inline bool Penetrate(const Circle& a, const OrientedBox& b, Penetration& out) {
    Vector2 p = ToLocal(b, a.center);
    float hx = b.halfExtents.x, hy = b.halfExtents.y;
    Vector2 localOut;  // from the box towards the circle, box frame
    float depth;
    if (std::fabs(p.x) <= hx && std::fabs(p.y) <= hy) {
        // Centre inside: leave through the nearest face.
        float fx = hx - std::fabs(p.x), fy = hy - std::fabs(p.y);
        if (fx <= fy) {
            localOut = {p.x < 0.0f ? -1.0f : 1.0f, 0.0f};
            depth = a.radius + fx;
        } else {
            localOut = {0.0f, p.y < 0.0f ? -1.0f : 1.0f};
            depth = a.radius + fy;
        }
    } else {
        float dx = p.x - std::clamp(p.x, -hx, hx), dy = p.y - std::clamp(p.y, -hy, hy);
        float d2 = dx * dx + dy * dy;
        if (d2 >= a.radius * a.radius) return false;
        float d = std::sqrt(d2);
        localOut = {dx / d, dy / d};
        depth = a.radius - d;
    }
    // Back to world space, then flip so the normal runs from the circle to the box.
    Vector2 worldOut{localOut.x * b.axis.x - localOut.y * b.axis.y,
                     localOut.x * b.axis.y + localOut.y * b.axis.x};
    out.normal = -worldOut;
    out.depth = depth;
    return true;
}
inline bool Penetrate(const OrientedBox& a, const Circle& b, Penetration& out) {
    if (!Penetrate(b, a, out)) return false;
    out.normal = -out.normal;
    return true;
}

// The face normal of least overlap.
inline bool Penetrate(const OrientedBox& a, const OrientedBox& b, Penetration& out) {
    Vector2 d = b.center - a.center;
    const Vector2 axes[4] = {a.axis, {-a.axis.y, a.axis.x}, b.axis, {-b.axis.y, b.axis.x}};
    float best = 0.0f;
    Vector2 bestAxis{1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const Vector2& n = axes[i];
        float ra = a.halfExtents.x * std::fabs(Vector2::Dot(a.axis, n)) +
                   a.halfExtents.y * std::fabs(Vector2::Cross(a.axis, n));
        float rb = b.halfExtents.x * std::fabs(Vector2::Dot(b.axis, n)) +
                   b.halfExtents.y * std::fabs(Vector2::Cross(b.axis, n));
        float dn = Vector2::Dot(d, n);
        float overlap = ra + rb - std::fabs(dn);
        if (overlap <= 0.0f) return false;
        if (i == 0 || overlap < best) {
            best = overlap;
            bestAxis = dn < 0.0f ? -n : n;
        }
    }
    out.normal = bestAxis;
    out.depth = best;
    return true;
}

}  // namespace Engine::Geometry2D
