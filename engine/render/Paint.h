#pragma once
// What fills a shape: nothing, one colour, or a linear or radial gradient laid out in the shape's own
// coordinates (so the gradient moves, turns and scales with the shape).
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct GradientStop {
    float t = 0.0f;  // position along the gradient, 0..1
    Color color;
};

struct Paint {
    enum class Kind { None, Solid, Linear, Radial };

    Kind kind = Kind::None;
    Color color = Color::Clear();  // Solid
    Vector2 from, to;              // Linear: t = 0 at `from`, 1 at `to`
    Vector2 center;                // Radial: t = 0 at `center`, 1 at `radius`
    float radius = 1.0f;
    std::vector<GradientStop> stops;  // sorted by t

    static Paint None() { return {}; }
    static Paint Solid(Color c);
    static Paint Linear(Vector2 from, Vector2 to, std::vector<GradientStop> stops);
    static Paint Radial(Vector2 center, float radius, std::vector<GradientStop> stops);

    bool IsVisible() const;
    bool IsUniform() const { return kind == Kind::None || kind == Kind::Solid; }
    // Premultiplied colour at a point of the shape's own space. Stops blend premultiplied, so a stop that
    // fades to transparent does not darken the edge.
    std::array<float, 4> PremultipliedAt(Vector2 local) const;
};

// "#rrggbb" or "#rrggbbaa" (either case); nothing for anything else.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace Engine
