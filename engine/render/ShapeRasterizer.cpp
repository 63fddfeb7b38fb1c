/*
 * Draws vector shapes into a float buffer of premultiplied colour and turns that into a bitmap.
 * Draw picks a signed distance for the shape's kind, in pixels and negative inside, and a pixel
 * box around the shape; Cover walks the box, turns distances into coverage and blends fill and
 * outline. Circles, ellipses, boxes, rings and arcs are measured in shape space and scaled, while
 * polygons and polylines are moved to pixels first. Shapes combine with what earlier calls left in
 * px_, so the order of drawing matters.
 */
#include "engine/render/ShapeRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Squared distance from p to the segment a-b.
float SegmentDistance2(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 e = b - a, w = p - a;
    float len2 = e.SqrMagnitude();
    // The clamp keeps the nearest point on the segment: for (0,0)-(4,0) and p = (6,0), 24 / 16
    // becomes 1 and the result is 2 squared, 4. A segment of no length measures to a.
    float t = len2 > 0.0f ? std::clamp(Vector2::Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
    Vector2 q = w - e * t;
    return q.SqrMagnitude();
}

// An estimate, not the exact distance: k0 is 1 on the edge, and k1 turns the excess into a length.
// Radii (4,2) with q = (6,0) give k0 = 1.5, k1 = 0.375 and 1.5 * 0.5 / 0.375 = 2. At the centre k1
// vanishes, so the smaller radius is returned as the depth; a radius of zero falls back to the
// distance from the centre.
float EllipseDistance(Vector2 q, Vector2 r) {
    if (r.x <= 0.0f || r.y <= 0.0f) return Length(q.x, q.y);
    float k0 = Length(q.x / r.x, q.y / r.y);
    float k1 = Length(q.x / (r.x * r.x), q.y / (r.y * r.y));
    if (k1 <= 1e-12f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

// Measures to a box shrunk by the corner radius, then takes the radius off again, which rounds the
// corners. With half (4,2), corner 1 and q = (6,0), qx is 3 and qy is -1, so the result is 3 + 0 -
// 1 = 2. The corner is limited to the shorter half side, or the shrunk box would have a negative
// size.
float BoxDistance(Vector2 q, Vector2 half, float corner) {
    corner = std::clamp(corner, 0.0f, std::min(half.x, half.y));
    float qx = std::fabs(q.x) - (half.x - corner);
    float qy = std::fabs(q.y) - (half.y - corner);
    float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - corner;
}

// Distance to an arc of radius r from angle a0 sweeping `span` degrees counter-clockwise, before the
// stroke's half width is taken off. Round ends.
float ArcDistance(Vector2 q, float r, float a0, float span) {
    float len = Length(q.x, q.y);
    if (span >= 360.0f) return std::fabs(len - r);
    float ang = std::atan2(q.y, q.x) * Mathf::Rad2Deg;
    // The angle past the start, brought into 0 to 360 since fmod keeps the sign. With a0 = 350 and
    // the point at 10 degrees, -340 becomes 20, which is within a span of 30.
    float t = std::fmod(ang - a0, 360.0f);
    if (t < 0.0f) t += 360.0f;
    if (t <= span) return std::fabs(len - r);
    // Beyond the sweep the nearer end point counts, and that is what rounds the ends once the half
    // width is taken off.
    Vector2 e0 = Vector2::FromAngle(a0) * r;
    Vector2 e1 = Vector2::FromAngle(a0 + span) * r;
    return std::sqrt(std::min((q - e0).SqrMagnitude(), (q - e1).SqrMagnitude()));
}

std::array<float, 4> Premul(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

}  // namespace

// Negative sizes become 0 and give an empty picture. Each pixel takes four floats, and all zero
// means transparent.
ShapeRasterizer::ShapeRasterizer(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      px_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.0f) {}

void ShapeRasterizer::Clear() {
    std::fill(px_.begin(), px_.end(), 0.0f);
}

// Pads the box in shape space, then maps all four corners, because under a rotation any of them
// can be the extreme one. The two extra pixels leave room for the soft edge. The result may reach
// outside the picture; Cover clips it.
void ShapeRasterizer::LocalBounds(const Shape& shape, Vector2 lo, Vector2 hi, int& x0, int& y0, int& x1,
                                  int& y1) const {
    float pad = shape.outlineWidth * 0.5f + shape.softness;
    lo = lo - Vector2{pad, pad};
    hi = hi + Vector2{pad, pad};
    Vector2 corners[4] = {shape.transform.Apply(lo), shape.transform.Apply({hi.x, lo.y}),
                          shape.transform.Apply(hi), shape.transform.Apply({lo.x, hi.y})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    x0 = static_cast<int>(std::floor(minX)) - 2;
    y0 = static_cast<int>(std::floor(minY)) - 2;
    x1 = static_cast<int>(std::ceil(maxX)) + 2;
    y1 = static_cast<int>(std::ceil(maxY)) + 2;
}

template <class Distance>
void ShapeRasterizer::Cover(const Shape& shape, int x0, int y0, int x1, int y1, Distance distance) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;

    const float scale = shape.transform.ScaleFactor();
    const bool hasOutline = shape.outline.a > 0.0f && shape.outlineWidth > 0.0f;
    const float halfOutline = hasOutline ? shape.outlineWidth * scale * 0.5f : 0.0f;
    // Width in pixels of the ramp from full to no coverage. It is at least one pixel, so crisp
    // shapes are still anti-aliased.
    const float aa = std::max(1.0f, shape.softness * scale);
    const float invAa = 1.0f / aa;
    const float opacity = std::clamp(shape.opacity, 0.0f, 1.0f);
    const bool uniform = shape.fill.IsUniform();
    // A uniform fill is worked out once here; a gradient is evaluated per pixel, back in shape
    // space.
    const std::array<float, 4> fillFlat = shape.fill.PremultipliedAt({});
    const std::array<float, 4> outlineC = Premul(shape.outline);
    const Affine2 toLocal = shape.transform.Inverse();

    for (int y = y0; y < y1; ++y) {
        float* row = &px_[(static_cast<size_t>(y) * width_) * 4];
        for (int x = x0; x < x1; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            float d = distance(p);
            float dOuter = d - halfOutline;
            // Beyond half the ramp the coverage is 0, so the pixel is left alone. With aa = 1, a
            // distance of 0 covers 0.5 and 0.25 outside covers 0.25.
            if (dOuter >= aa * 0.5f) continue;
            float total = std::clamp(0.5f - dOuter * invAa, 0.0f, 1.0f);
            // total reaches to the outline's outer edge and inner to its inner edge, so their
            // difference is the outline's share. With an outline 4 pixels wide, d = 0 gives total
            // 1 and inner 0, all outline; d = -2 gives inner 0.5, half of each.
            float inner = hasOutline ? std::clamp(0.5f - (d + halfOutline) * invAa, 0.0f, 1.0f) : total;
            std::array<float, 4> f = uniform ? fillFlat : shape.fill.PremultipliedAt(toLocal.Apply(p));
            float ring = total - inner;
            float s[4];
            // The colours are premultiplied, so coverage and opacity scale all four channels alike
            // and s[3] is the alpha the blends below use.
            for (int k = 0; k < 4; ++k) s[k] = (outlineC[k] * ring + f[k] * inner) * opacity;
            float* dst = row + static_cast<size_t>(x) * 4;
            switch (shape.blend) {
                case BlendMode::Normal:
                    for (int k = 0; k < 4; ++k) dst[k] = s[k] + dst[k] * (1.0f - s[3]);
                    break;
                case BlendMode::Add:
                    // Alpha is added as well, so a glow also shows over empty pixels; the cap
                    // keeps the channels from passing 1.
                    for (int k = 0; k < 4; ++k) dst[k] = std::min(1.0f, dst[k] + s[k]);
                    break;
                case BlendMode::Erase: {
                    // The shape's coverage removes what is there, whatever its colour.
                    float cut = (hasOutline ? total : inner) * opacity;
                    for (int k = 0; k < 4; ++k) dst[k] *= 1.0f - cut;
                    break;
                }
                case BlendMode::Atop: {
                    // The loop leaves out alpha, so the silhouette keeps its shape. Where da is 0
                    // the source adds nothing.
                    float da = dst[3];
                    for (int k = 0; k < 3; ++k) dst[k] = s[k] * da + dst[k] * (1.0f - s[3]);
                    break;
                }
            }
        }
    }
}

void ShapeRasterizer::Draw(const Shape& shape) {
    bool hasOutline = shape.outline.a > 0.0f && shape.outlineWidth > 0.0f;
    bool cuts = shape.blend == BlendMode::Erase;
    // Erasing depends on coverage and not on colour, so an erasing shape goes on even with no
    // visible paint.
    if (!shape.fill.IsVisible() && !hasOutline && !cuts) return;
    if (shape.opacity <= 0.0f) return;
    const Affine2& m = shape.transform;
    const float scale = m.ScaleFactor();
    if (scale <= 0.0f) return;
    const Affine2 toLocal = m.Inverse();
    int x0, y0, x1, y1;

    switch (shape.kind) {
        case ShapeKind::Circle: {
            float r = std::max(0.0f, shape.radii.x);
            Vector2 c = shape.center;
            LocalBounds(shape, c - Vector2{r, r}, c + Vector2{r, r}, x0, y0, x1, y1);
            Cover(shape, x0, y0, x1, y1, [&](Vector2 p) {
                Vector2 q = toLocal.Apply(p) - c;
                // Measured in shape space, then scaled, because Cover works in pixels.
                return (q.Magnitude() - r) * scale;
            });
            break;
        }
        case ShapeKind::Ellipse: {
            Vector2 r{std::max(0.0f, shape.radii.x), std::max(0.0f, shape.radii.y)};
            Vector2 c = shape.center;
            LocalBounds(shape, c - r, c + r, x0, y0, x1, y1);
            Cover(shape, x0, y0, x1, y1,
                  [&](Vector2 p) { return EllipseDistance(toLocal.Apply(p) - c, r) * scale; });
            break;
        }
        case ShapeKind::Box: {
            Vector2 half{std::max(0.0f, shape.size.x) * 0.5f, std::max(0.0f, shape.size.y) * 0.5f};
            Vector2 c = shape.center;
            LocalBounds(shape, c - half, c + half, x0, y0, x1, y1);
            Cover(shape, x0, y0, x1, y1, [&](Vector2 p) {
                return BoxDistance(toLocal.Apply(p) - c, half, shape.cornerRadius) * scale;
            });
            break;
        }
        case ShapeKind::Ring:
        case ShapeKind::Arc: {
            float r = std::max(0.0f, shape.radii.x);
            float hw = std::max(0.0f, shape.width) * 0.5f;
            Vector2 c = shape.center;
            float ext = r + hw;
            float a0 = shape.kind == ShapeKind::Ring ? 0.0f : shape.fromDeg;
            float span = shape.kind == ShapeKind::Ring ? 360.0f : shape.toDeg - shape.fromDeg;
            // Wraps a backward sweep round to a forward one: from 350 to 20 is -330, which becomes
            // 30. A span of exactly -360 becomes a full circle.
            if (span < 0.0f) span = std::fmod(span, 360.0f) + 360.0f;
            if (span >= 360.0f) {
                LocalBounds(shape, c - Vector2{ext, ext}, c + Vector2{ext, ext}, x0, y0, x1, y1);
            } else {
                // The ends and any of the four extreme points the arc passes.
                Vector2 lo = Vector2::FromAngle(a0) * r, hi = lo;
                auto take = [&](Vector2 v) {
                    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
                    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
                };
                take(Vector2::FromAngle(a0 + span) * r);
                for (int k = 0; k < 4; ++k) {
                    // Degrees from the arc's start to each axis direction. For an arc from 45 to
                    // 135, the direction 90 is 45 past the start and within the span of 90, so the
                    // box grows to the full radius there; direction 0 is 315 past it and is left
                    // out.
                    float t = std::fmod(k * 90.0f - a0, 360.0f);
                    if (t < 0.0f) t += 360.0f;
                    if (t <= span) take(Vector2::FromAngle(k * 90.0f) * r);
                }
                LocalBounds(shape, c + lo - Vector2{hw, hw}, c + hi + Vector2{hw, hw}, x0, y0, x1, y1);
            }
            Cover(shape, x0, y0, x1, y1,
                  [&](Vector2 p) { return (ArcDistance(toLocal.Apply(p) - c, r, a0, span) - hw) * scale; });
            break;
        }
        case ShapeKind::Polygon: {
            // Points are moved to pixels here, so the distances below need no scaling. Contours of
            // fewer than three points enclose nothing and are dropped.
            std::vector<std::vector<Vector2>> contours;
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (const auto& contour : shape.contours) {
                if (contour.size() < 3) continue;
                std::vector<Vector2> pts;
                pts.reserve(contour.size());
                for (Vector2 v : contour) {
                    Vector2 q = m.Apply(v);
                    pts.push_back(q);
                    minX = std::min(minX, q.x);
                    maxX = std::max(maxX, q.x);
                    minY = std::min(minY, q.y);
                    maxY = std::max(maxY, q.y);
                }
                contours.push_back(std::move(pts));
            }
            if (contours.empty()) return;
            float pad = (shape.outlineWidth * 0.5f + shape.softness) * scale + 2.0f;
            const bool evenOdd = shape.fillRule == FillRule::EvenOdd;
            // Edges as segments. Each row finds once where edges cross it (for the winding number) and
            // which edges come near it (for the distance); a pixel far from every edge needs no distance.
            struct Edge {
                Vector2 a, b;
                float minY, maxY, minX, maxX;
            };
            // Index j starts at the last point and trails i, so each contour is closed without
            // repeating its first point.
            std::vector<Edge> edges;
            for (const auto& pts : contours)
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
                    edges.push_back({pts[j], pts[i], std::min(pts[j].y, pts[i].y),
                                     std::max(pts[j].y, pts[i].y), std::min(pts[j].x, pts[i].x),
                                     std::max(pts[j].x, pts[i].x)});
            // The largest distance worth knowing. It exceeds half the outline plus half the ramp,
            // so a pixel at least this far from the edges is either fully filled or untouched, and
            // its exact distance does not matter.
            const float band = pad + std::max(1.0f, shape.softness * scale);
            // The row state lives outside the lambda and is reused from pixel to pixel. This
            // relies on Cover visiting a row's pixels together and from left to right; the start
            // value matches no row, so the first pixel sets everything up.
            float rowY = -1e30f;
            std::vector<std::pair<float, int>> crossings;  // x, direction
            std::vector<const Edge*> near;
            size_t next = 0;
            int wnRight = 0;
            Cover(shape, static_cast<int>(std::floor(minX - pad)), static_cast<int>(std::floor(minY - pad)),
                  static_cast<int>(std::ceil(maxX + pad)), static_cast<int>(std::ceil(maxY + pad)),
                  [&](Vector2 p) {
                      if (p.y != rowY) {
                          rowY = p.y;
                          crossings.clear();
                          near.clear();
                          for (const Edge& e : edges) {
                              if (e.minY - band <= p.y && p.y <= e.maxY + band) near.push_back(&e);
                              // The lower end counts and the upper one does not, so where edges 3
                              // to 5 and 5 to 8 meet at y = 5 there is one crossing, not two.
                              // Horizontal edges are neither up nor down, which also keeps the
                              // division below from having a zero divisor.
                              bool up = e.a.y <= p.y && e.b.y > p.y;
                              bool down = e.b.y <= p.y && e.a.y > p.y;
                              if (!up && !down) continue;
                              float x = e.a.x + (p.y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
                              crossings.push_back({x, up ? 1 : -1});
                          }
                          std::sort(crossings.begin(), crossings.end());
                          // Begins with the sum of all crossings in the row; those at or left of
                          // the pixel are then taken off. next only moves forward, so a row passes
                          // over its crossings once.
                          wnRight = 0;
                          for (const auto& c : crossings) wnRight += c.second;
                          next = 0;
                      }
                      // Winding number of the crossings to the right of p.
                      while (next < crossings.size() && crossings[next].first <= p.x)
                          wnRight -= crossings[next++].second;
                      // Inside two nested contours of the same direction the number is 2 or -2:
                      // NonZero fills there and EvenOdd leaves a hole.
                      bool inside = evenOdd ? (wnRight & 1) != 0 : wnRight != 0;
                      // Starting at the band caps the result, so a pixel with no edge near it gets
                      // plus or minus band.
                      float best = band * band;
                      for (const Edge* e : near) {
                          if (p.x < e->minX - band || p.x > e->maxX + band) continue;
                          best = std::min(best, SegmentDistance2(p, e->a, e->b));
                      }
                      float dist = std::sqrt(best);
                      return inside ? -dist : dist;
                  });
            break;
        }
        case ShapeKind::Polyline: {
            if (shape.contours.empty() || shape.contours.front().empty()) return;
            std::vector<Vector2> pts;
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (Vector2 v : shape.contours.front()) {
                Vector2 q = m.Apply(v);
                pts.push_back(q);
                minX = std::min(minX, q.x);
                maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y);
                maxY = std::max(maxY, q.y);
            }
            // Repeating the first point adds the closing segment. With two points it would only
            // run over the same segment again.
            if (shape.closed && pts.size() > 2) pts.push_back(pts.front());
            float hw = std::max(0.0f, shape.width) * 0.5f * scale;
            float pad = hw + (shape.outlineWidth * 0.5f + shape.softness) * scale + 2.0f;
            Cover(shape, static_cast<int>(std::floor(minX - pad)), static_cast<int>(std::floor(minY - pad)),
                  static_cast<int>(std::ceil(maxX + pad)), static_cast<int>(std::ceil(maxY + pad)),
                  [&](Vector2 p) {
                      // Starting from the first point lets a line of a single point draw as a dot
                      // of radius hw. Taking the smallest distance over the segments gives round
                      // caps and joins.
                      float best = (p - pts.front()).SqrMagnitude();
                      for (size_t i = 1; i < pts.size(); ++i)
                          best = std::min(best, SegmentDistance2(p, pts[i - 1], pts[i]));
                      return std::sqrt(best) - hw;
                  });
            break;
        }
    }
}

Bitmap ShapeRasterizer::ToImage() const {
    Bitmap img(width_, height_);
    uint8_t* out = img.Data();
    // Adding 0.5 rounds to the nearest step, and the clamp keeps the value within a byte before
    // the cast.
    auto toByte = [](float v) { return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = std::clamp(px_[i + 3], 0.0f, 1.0f);
        // Empty pixels are written as zeros, since there is no alpha to divide by.
        if (a <= 0.0f) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        // Dividing by alpha gives back the straight colour: a stored 0.25 at alpha 0.5 is 0.5,
        // written as 128.
        float inv = 1.0f / a;
        out[i] = toByte(px_[i] * inv);
        out[i + 1] = toByte(px_[i + 1] * inv);
        out[i + 2] = toByte(px_[i + 2] * inv);
        out[i + 3] = toByte(a);
    }
    return img;
}

}  // namespace Engine
