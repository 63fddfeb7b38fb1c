#pragma once
// Plain value types of the 2D physics: body handles, body and shape descriptions, contact events.
#include <compare>
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

// One bit per physics layer (bit n = layer n).
using LayerMask = std::uint32_t;
inline constexpr int MaxPhysicsLayers = 32;

enum class BodyType : std::uint8_t {
    Static,     // never moves by itself; dynamic bodies are pushed out of it
    Kinematic,  // moved only through SetTransform; pushes dynamic bodies, is never pushed
    Dynamic,    // pushed apart from other solids after the game has placed it
};

enum class ShapeKind : std::uint8_t { Circle, Box };

// The single shape of a body, in the body's own frame.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Circle;
    float radius = 0.5f;              // circles
    Vector2 halfExtents{0.5f, 0.5f};  // boxes
    Vector2 offset{};                 // centre of the shape relative to the body, rotated with it
    float angle = 0.0f;               // boxes: degrees, counter-clockwise, relative to the body

    static ShapeDesc Circle(float radius, Vector2 offset = {}) {
        ShapeDesc s;
        s.kind = ShapeKind::Circle;
        s.radius = radius;
        s.offset = offset;
        return s;
    }
    static ShapeDesc Box(Vector2 halfExtents, Vector2 offset = {}, float angleDeg = 0.0f) {
        ShapeDesc s;
        s.kind = ShapeKind::Box;
        s.halfExtents = halfExtents;
        s.offset = offset;
        s.angle = angleDeg;
        return s;
    }
};

// Handle of a body. The generation tells a destroyed body's handle from the one that reuses its slot.
struct BodyId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return index == UINT32_MAX; }
    constexpr bool operator==(const BodyId&) const = default;
    constexpr auto operator<=>(const BodyId&) const = default;  // by index first: the order of results
};

enum class ContactEventType : std::uint8_t { Enter, Stay, Exit };

// Which contact event types a body asks for: one bit per ContactEventType (1 << type).
using ContactReports = std::uint8_t;
inline constexpr ContactReports ReportEnter = 1;
inline constexpr ContactReports ReportStay = 2;
inline constexpr ContactReports ReportExit = 4;
inline constexpr ContactReports ReportAll = ReportEnter | ReportStay | ReportExit;
constexpr ContactReports ReportOf(ContactEventType type) {
    return static_cast<ContactReports>(1u << static_cast<unsigned>(type));
}

struct BodyDesc {
    BodyType type = BodyType::Static;
    Vector2 position{};
    float angle = 0.0f;  // degrees, counter-clockwise
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    float mass = 1.0f;  // dynamic bodies; a mass of 0 or less counts as 1
    ShapeDesc shape{};
    void* userData = nullptr;
    ContactReports reports = ReportAll;
};

// One trigger contact after a step. a.index < b.index; each pair is reported once, the wrapper tells both
// sides.
struct ContactEvent {
    ContactEventType type = ContactEventType::Enter;
    BodyId a;
    BodyId b;
    void* userDataA = nullptr;
    void* userDataB = nullptr;
};

struct PhysicsSettings {
    // Side of a grid cell in world units; 0 picks it at every step from the colliders' sizes.
    float cellSize = 0.0f;
    // Relaxation passes over the touching solids per step.
    int iterations = 4;
    // Slack around each collider when pairs are gathered (at least 0.001). A solid pushed further than half
    // of it in one step gets a search of its own for the triggers it reaches.
    float margin = 0.1f;
};

}  // namespace Engine
