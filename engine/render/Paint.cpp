/*
 * Builds the fills of shapes, works out their colour at a point and reads hex colours. The
 * gradient factories sort their stops by t, and PremultipliedAt relies on that order when it looks
 * for the two stops around a point.
 */
#include "engine/render/Paint.h"

#include <algorithm>

namespace Engine {

namespace {
std::array<float, 4> Premultiply(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

Paint Paint::Solid(Color c) {
    Paint p;
    p.kind = Kind::Solid;
    p.color = c;
    return p;
}

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.from = from;
    p.to = to;
    p.stops = std::move(stops);
    // A stable sort keeps stops with equal t in the order given, which decides the colours on
    // either side of a hard edge.
    std::stable_sort(p.stops.begin(), p.stops.end(),
                     [](const GradientStop& x, const GradientStop& y) { return x.t < y.t; });
    return p;
}

Paint Paint::Radial(Vector2 center, float radius, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.center = center;
    p.radius = radius;
    p.stops = std::move(stops);
    std::stable_sort(p.stops.begin(), p.stops.end(),
                     [](const GradientStop& x, const GradientStop& y) { return x.t < y.t; });
    return p;
}

bool Paint::IsVisible() const {
    switch (kind) {
        case Kind::None:
            return false;
        case Kind::Solid:
            return color.a > 0.0f;
        // One stop with some alpha is enough for a gradient to count as visible; a gradient
        // without stops does not.
        default:
            return std::any_of(stops.begin(), stops.end(),
                               [](const GradientStop& s) { return s.color.a > 0; });
    }
}

std::array<float, 4> Paint::PremultipliedAt(Vector2 local) const {
    switch (kind) {
        case Kind::None:
            return {0, 0, 0, 0};
        case Kind::Solid:
            return Premultiply(color);
        default:
            break;
    }
    if (stops.empty()) return {0, 0, 0, 0};
    float t = 0.0f;
    if (kind == Kind::Linear) {
        Vector2 axis = to - from;
        float len2 = axis.SqrMagnitude();
        // Projects the point onto the axis: from (0,0) to (4,0), the point (1,3) gives 4 / 16 =
        // 0.25. Equal ends have no direction, so t stays 0.
        t = len2 > 0.0f ? Vector2::Dot(local - from, axis) / len2 : 0.0f;
    } else {
        t = radius > 0.0f ? (local - center).Magnitude() / radius : 0.0f;
    }
    // Outside the stops the end colours go on unchanged. Past these two tests t lies strictly
    // between the first and last stop, so the search below stops at a valid index with a stop
    // before it.
    if (t <= stops.front().t) return Premultiply(stops.front().color);
    if (t >= stops.back().t) return Premultiply(stops.back().color);
    size_t i = 1;
    while (i < stops.size() && stops[i].t < t) ++i;
    const GradientStop& s0 = stops[i - 1];
    const GradientStop& s1 = stops[i];
    float span = s1.t - s0.t;
    // Stops at 0.2 and 0.6 with t = 0.3 give f = 0.25.
    float f = span > 0.0f ? (t - s0.t) / span : 1.0f;
    std::array<float, 4> c0 = Premultiply(s0.color), c1 = Premultiply(s1.color);
    return {c0[0] + (c1[0] - c0[0]) * f, c0[1] + (c1[1] - c0[1]) * f, c0[2] + (c1[2] - c0[2]) * f,
            c0[3] + (c1[3] - c0[3]) * f};
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float v[4] = {0, 0, 0, 1};
    // Each pass reads one pair of digits after the '#'. In "#ff8000" the pair "80" is 8 * 16 + 0 =
    // 128, stored as 128 / 255; with seven characters the loop ends after three pairs and v[3]
    // keeps its 1, opaque.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{v[0], v[1], v[2], v[3]};
}

}  // namespace Engine
