#pragma once
// Draws vector shapes into a picture with anti-aliased edges. Each pixel's coverage comes from its
// signed distance to the shape's edge (in pixels): fully inside is 1, fully outside 0, and the one-pixel
// band across the edge ramps linearly, which is analytic coverage for straight edges and very close to it
// for curves. Shapes are composited in premultiplied floating point and turned into a straight-alpha
// `Bitmap` at the end.
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Shape.h"

namespace Engine {

class ShapeRasterizer {
public:
    ShapeRasterizer(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Back to fully transparent.
    void Clear();
    // Composites one shape. Shapes with no visible fill or outline, or degenerate geometry, draw nothing.
    void Draw(const Shape& shape);
    // The picture so far (straight alpha).
    Bitmap ToImage() const;

private:
    template <class Distance>
    void Cover(const Shape& shape, int x0, int y0, int x1, int y1, Distance distance);
    void LocalBounds(const Shape& shape, Vector2 lo, Vector2 hi, int& x0, int& y0, int& x1, int& y1) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace Engine
