#pragma once
// One vector shape ready to be rasterized: its geometry in its own space, the map from that space to
// the picture's pixels, and how it is painted.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/Paint.h"

namespace Engine {

enum class ShapeKind { Circle, Ellipse, Box, Polygon, Polyline, Ring, Arc };

enum class FillRule { NonZero, EvenOdd };

// How a shape combines with what is already drawn.
enum class BlendMode {
    Normal,  // over
    Add,     // brighten (glows)
    Erase,   // cut out by the shape's coverage
    Atop,    // paint only where something is already drawn (shading inside a silhouette)
};

struct Shape {
    ShapeKind kind = ShapeKind::Circle;

    Vector2 center;             // Circle, Ellipse, Box, Ring, Arc
    Vector2 radii{1.0f, 1.0f};  // Circle and Ring use x; Ellipse both
    Vector2 size{1.0f, 1.0f};   // Box: full width and height
    float cornerRadius = 0.0f;  // Box
    float width = 1.0f;         // Polyline, Ring, Arc: stroke width (round caps and joins)
    float fromDeg = 0.0f;       // Arc: counter-clockwise from +x, in the shape's space
    float toDeg = 360.0f;       // Arc
    std::vector<std::vector<Vector2>>
        contours;         // Polygon (several contours make holes); Polyline uses the first
    bool closed = false;  // Polyline
    FillRule fillRule = FillRule::NonZero;

    Paint fill;
    Color outline = Color::Clear();  // stroke centred on the edge
    float outlineWidth = 0.0f;       // in the shape's space
    float opacity = 1.0f;
    float softness = 0.0f;  // extra edge blur, in the shape's space (0 = crisp anti-aliasing)
    BlendMode blend = BlendMode::Normal;

    Affine2 transform;  // shape space -> pixels (x right, y down, pixel centres at +0.5)
};

}  // namespace Engine
