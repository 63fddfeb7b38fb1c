/*
 * Draws vector shapes into small bitmaps and checks the pixels against geometry worked out by
 * hand. Filled gives a shape its kind and a solid paint, each test sets the rest, and Draw runs
 * the list through one rasterizer. Since all shapes of a list land on the same canvas in order, a
 * blend mode acts on what the earlier ones left behind.
 */
#include "engine/render/ShapeRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

Shape Filled(ShapeKind kind, Color c = Color::White()) {
    Shape s;
    s.kind = kind;
    s.fill = Paint::Solid(c);
    return s;
}

Bitmap Draw(int w, int h, const std::vector<Shape>& shapes) {
    ShapeRasterizer r(w, h);
    for (const Shape& s : shapes) r.Draw(s);
    return r.ToImage();
}

// Returns the largest alpha gap between two pictures. Only the size of a is used, so b must be at
// least as large.
int MaxAlphaDifference(const Bitmap& a, const Bitmap& b) {
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) worst = std::max(worst, std::abs(a.At(x, y).a - b.At(x, y).a));
    return worst;
}

}  // namespace

TEST(ShapeRasterizer, FilledShapesCoverTheirArea) {
    struct Case {
        const char* name;
        Shape shape;
        double area;
    };
    Shape circle = Filled(ShapeKind::Circle);
    circle.center = {50.3f, 49.6f};
    circle.radii = {20.0f, 20.0f};
    Shape ellipse = Filled(ShapeKind::Ellipse);
    ellipse.center = {50, 50};
    ellipse.radii = {30, 12};
    Shape box = Filled(ShapeKind::Box);
    box.center = {50, 50};
    box.size = {40, 22};
    box.cornerRadius = 6;
    Shape ring = Filled(ShapeKind::Ring);
    ring.center = {50, 50};
    ring.radii = {30, 30};
    ring.width = 6;
    Shape halfArc = Filled(ShapeKind::Arc);
    halfArc.center = {50, 50};
    halfArc.radii = {30, 30};
    halfArc.width = 6;
    halfArc.fromDeg = 0;
    halfArc.toDeg = 180;
    Shape line = Filled(ShapeKind::Polyline);
    line.contours = {{{20, 50}, {80, 50}}};
    line.width = 8;
    Shape triangle = Filled(ShapeKind::Polygon);
    triangle.contours = {{{10, 10}, {90, 10}, {10, 70}}};

    const double pi = 3.14159265358979;
    // The rounded box loses (4 - pi) * 36, about 30.9, of its 880 at the corners. Ring and arc
    // widths are centred on the radius: pi * (33² - 27²) equals 2 * pi * 30 * 6. Two half-round
    // caps add one full circle, of radius 3 for the arc and 4 for the line.
    std::vector<Case> cases = {
        {"circle", circle, pi * 20 * 20},
        {"ellipse", ellipse, pi * 30 * 12},
        {"rounded box", box, 40 * 22 - (4 - pi) * 6 * 6},
        {"ring", ring, 2 * pi * 30 * 6},
        {"half arc with round caps", halfArc, pi * 30 * 6 + pi * 3 * 3},
        {"line with round caps", line, 60 * 8 + pi * 4 * 4},
        {"triangle", triangle, 80 * 60 / 2.0},
    };
    for (const Case& c : cases) {
        Bitmap img = Draw(100, 100, {c.shape});
        EXPECT_NEAR(img.CoveredArea(), c.area, c.area * 0.01) << c.name;
    }
}

TEST(ShapeRasterizer, EdgesAreAntiAliasedAndTheInsideIsSolid) {
    Shape circle = Filled(ShapeKind::Circle);
    circle.center = {32, 32};
    circle.radii = {20, 20};
    Bitmap img = Draw(64, 64, {circle});
    EXPECT_EQ(img.At(32, 32).a, 255);
    EXPECT_EQ(img.At(1, 1).a, 0);
    int partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distances are taken from pixel centres, hence the 0.5. Between 19.4 and 20.6 the
            // edge may cut the pixel, so no exact alpha is expected there.
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            uint8_t a = img.At(x, y).a;
            if (d < 19.4f) {
                EXPECT_EQ(a, 255) << x << "," << y;
            }
            if (d > 20.6f) {
                EXPECT_EQ(a, 0) << x << "," << y;
            }
            if (a > 0 && a < 255) ++partial;
        }
    // The whole rim is partly covered, not a staircase.
    EXPECT_GT(partial, 100);
}

TEST(ShapeRasterizer, BoxTurnedAQuarterMatchesTheBoxWithSwappedSides) {
    Shape wide = Filled(ShapeKind::Box);
    wide.center = {0, 0};
    wide.size = {36, 14};
    wide.cornerRadius = 3;
    // The right-hand factor acts first: the box turns about the origin, where its centre lies, and
    // is then moved. In the other order it would swing off the canvas.
    wide.transform = Affine2::Translate({40.3f, 39.7f}) * Affine2::Rotate(90);
    Shape tall = wide;
    tall.size = {14, 36};
    tall.transform = Affine2::Translate({40.3f, 39.7f});
    EXPECT_LE(MaxAlphaDifference(Draw(80, 80, {wide}), Draw(80, 80, {tall})), 1);
}

TEST(ShapeRasterizer, PolygonFillRulesDifferOnlyWhereTheOutlineCrossesItself) {
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    Shape star = Filled(ShapeKind::Polygon);
    std::vector<Vector2> pts;
    // Steps of 144 degrees skip one corner each time, so the five strokes cross. The first corner
    // is at (50, 90), just beyond the tip pixel checked below.
    for (int k = 0; k < 5; ++k) pts.push_back(Vector2{50, 50} + Vector2::FromAngle(90 + k * 144.0f) * 40);
    star.contours = {pts};
    star.fillRule = FillRule::NonZero;
    Bitmap nonZero = Draw(100, 100, {star});
    star.fillRule = FillRule::EvenOdd;
    Bitmap evenOdd = Draw(100, 100, {star});
    // With a winding of two, NonZero fills the centre while EvenOdd leaves a hole.
    EXPECT_EQ(nonZero.At(50, 50).a, 255);
    EXPECT_EQ(evenOdd.At(50, 50).a, 0);
    // A tip is covered either way.
    EXPECT_EQ(nonZero.At(50, 85).a, 255);
    EXPECT_EQ(evenOdd.At(50, 85).a, 255);
}

TEST(ShapeRasterizer, GradientsReachTheirEndColours) {
    Shape box = Filled(ShapeKind::Box);
    box.center = {50, 10};
    box.size = {100, 20};
    box.fill = Paint::Linear({0, 0}, {100, 0}, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}});
    Bitmap img = Draw(100, 20, {box});
    Bitmap::Pixel left = img.At(0, 10), right = img.At(99, 10), middle = img.At(50, 10);
    EXPECT_GE(left.r, 250);
    EXPECT_LE(left.b, 5);
    EXPECT_GE(right.b, 250);
    EXPECT_LE(right.r, 5);
    // The centre of pixel 50 is at x = 50.5, so red is 0.495 * 255, about 126, and blue about 129.
    EXPECT_NEAR(middle.r, 127, 4);
    EXPECT_NEAR(middle.b, 127, 4);

    Shape disc = Filled(ShapeKind::Circle);
    disc.center = {50, 50};
    disc.radii = {40, 40};
    disc.fill = Paint::Radial({50, 50}, 40, {{0, {1, 1, 1, 1}}, {1, {0, 0, 0, 1}}});
    Bitmap radial = Draw(100, 100, {disc});
    EXPECT_GE(radial.At(50, 50).g, 245);
    // This pixel's centre is about 39.5 from the middle, or 0.99 of the radius, so nearly black.
    EXPECT_LE(radial.At(50, 10).g, 8);
}

TEST(ShapeRasterizer, OutlineSitsOnTheEdgeAroundTheFill) {
    Shape circle = Filled(ShapeKind::Circle, {0, 1, 0, 1});
    circle.center = {50, 50};
    circle.radii = {30, 30};
    circle.outline = {1, 0, 0, 1};
    circle.outlineWidth = 6;
    Bitmap img = Draw(100, 100, {circle});
    EXPECT_EQ(img.At(50, 50), (Bitmap::Pixel{0, 255, 0, 255}));
    // The outline is centred on radius 30 and covers 27 to 33. Rows 20, 18 and 14 lie about 29.5,
    // 31.5 and 35.5 from the centre.
    EXPECT_EQ(img.At(50, 20), (Bitmap::Pixel{255, 0, 0, 255}));  // on the edge: outline
    EXPECT_EQ(img.At(50, 18).a, 255);                           // up to half the width outside
    EXPECT_EQ(img.At(50, 14).a, 0);
}

TEST(ShapeRasterizer, BlendModesCombineWithWhatIsDrawn) {
    Shape base = Filled(ShapeKind::Box, {0, 0, 1, 1});
    base.center = {20, 20};
    base.size = {20, 20};
    Shape dot = Filled(ShapeKind::Circle, {1, 1, 0, 1});
    // The box ends at x = 30, so the dot, reaching from 24 to 36, lies half on it and half beside
    // it.
    dot.center = {30, 20};
    dot.radii = {6, 6};

    dot.blend = BlendMode::Erase;
    Bitmap erased = Draw(40, 40, {base, dot});
    EXPECT_EQ(erased.At(30, 20).a, 0);
    EXPECT_EQ(erased.At(14, 20).a, 255);

    dot.blend = BlendMode::Atop;
    Bitmap atop = Draw(40, 40, {base, dot});
    EXPECT_EQ(atop.At(28, 20), (Bitmap::Pixel{255, 255, 0, 255}));  // inside the box: painted
    EXPECT_EQ(atop.At(34, 20).a, 0);                               // beside it: nothing new

    Shape half = Filled(ShapeKind::Box, {1, 0, 0, 0.5f});
    half.center = {20, 20};
    half.size = {40, 40};
    Bitmap translucent = Draw(40, 40, {half});
    // Stored with straight alpha: full red at half coverage.
    EXPECT_EQ(translucent.At(20, 20), (Bitmap::Pixel{255, 0, 0, 128}));
}
