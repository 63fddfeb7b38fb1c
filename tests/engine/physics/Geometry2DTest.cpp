/*
 * Compares the overlap tests of Geometry2D with Box2D on seeded random pairs, then checks overlap
 * and penetration on cases worked out by hand. A ShapeCase holds one shape in neutral form;
 * OursOverlap and Box2DOverlap each turn the same two cases into their own library's types, so the
 * answers can be compared directly. The random pairs come from one generator shared by the four
 * kinds of pair, so changing how many numbers a shape draws changes the pairs after it.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/physics/Geometry2D.h"

namespace {

using Engine::Vector2;
using Engine::Geometry2D::Box;
using Engine::Geometry2D::Circle;
using Engine::Geometry2D::OrientedBox;
using Engine::Geometry2D::Overlap;
using Engine::Geometry2D::Penetrate;
using Engine::Geometry2D::Penetration;

// Small local generator so the cases do not depend on any other random source.
struct XorShift {
    // Must start non-zero: shifting and xoring zero gives zero again, and each draw would be the
    // same.
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a fraction
    // below 1. A shifted value of 8388608 gives 0.5, so Range(-3, 3) yields 0.
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f; }
};

struct ShapeCase {
    // Picks which size counts: half for a box, radius for a circle. The angle is in degrees.
    bool isBox;
    Vector2 center;
    float radius;
    Vector2 half;
    float angle;
};

// Growing by a negative amount shrinks the shapes, clamped at zero so no size turns negative.
// Mixed pairs keep their argument order, so both the circle-box and box-circle overloads get
// exercised.
bool OursOverlap(const ShapeCase& a, const ShapeCase& b, float grow) {
    auto circle = [grow](const ShapeCase& s) { return Circle{s.center, std::max(0.0f, s.radius + grow)}; };
    auto box = [grow](const ShapeCase& s) {
        return Box{s.center, {std::max(0.0f, s.half.x + grow), std::max(0.0f, s.half.y + grow)}, s.angle};
    };
    if (!a.isBox && !b.isBox) return Overlap(circle(a), circle(b));
    if (!a.isBox) return Overlap(circle(a), box(b));
    if (!b.isBox) return Overlap(box(a), circle(b));
    return Overlap(box(a), box(b));
}

bool Box2DOverlap(const ShapeCase& a, const ShapeCase& b) {
    b2CircleShape circles[2];
    b2PolygonShape polys[2];
    const b2Shape* shapes[2];
    b2Transform xf[2];
    const ShapeCase* cases[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        const ShapeCase& s = *cases[i];
        xf[i].Set(b2Vec2(s.center.x, s.center.y), s.angle * Engine::Mathf::Deg2Rad);
        if (s.isBox) {
            polys[i].SetAsBox(s.half.x, s.half.y);
            polys[i].m_radius = 0.0f;  // Box2D rounds polygons by a skin; compare the bare boxes
            shapes[i] = &polys[i];
        } else {
            circles[i].m_radius = s.radius;
            shapes[i] = &circles[i];
        }
    }
    // The zeros are child indices; circles and polygons have a single child.
    return b2TestOverlap(shapes[0], 0, shapes[1], 0, xf[0], xf[1]);
}

// Draws six numbers whichever kind is asked for, the unused size included.
ShapeCase RandomShape(XorShift& rng, bool isBox) {
    ShapeCase s{};
    s.isBox = isBox;
    s.center = {rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)};
    s.radius = rng.Range(0.05f, 2.0f);
    s.half = {rng.Range(0.05f, 2.0f), rng.Range(0.05f, 2.0f)};
    s.angle = rng.Range(0.0f, 360.0f);
    return s;
}

TEST(Geometry2D, OverlapAnswersMatchBox2DOnRandomPairs) {
    XorShift rng{12345u};
    const struct {
        const char* name;
        bool aBox, bBox;
    } kinds[] = {{"circle-circle", false, false},
                 {"circle-box", false, true},
                 {"box-circle", true, false},
                 {"box-box", true, true}};
    for (const auto& kind : kinds) {
        int compared = 0, overlapping = 0, borderline = 0;
        for (int i = 0; i < 20000; ++i) {
            ShapeCase a = RandomShape(rng, kind.aBox);
            ShapeCase b = RandomShape(rng, kind.bBox);
            // Pairs within a hair of touching may go either way in float; judge only clear answers.
            const bool clear = OursOverlap(a, b, -1e-3f) == OursOverlap(a, b, 1e-3f);
            // Two circles of radius 1 with centres 2.001 apart miss when shrunk (1.998) and meet
            // when grown (2.002), so that pair is left out.
            if (!clear) {
                ++borderline;
                continue;
            }
            const bool ours = OursOverlap(a, b, 0.0f);
            ASSERT_EQ(ours, Box2DOverlap(a, b)) << kind.name << " case " << i;
            ++compared;
            overlapping += ours;
        }
        // Both answers must be well represented, or the comparison says little.
        EXPECT_GT(overlapping, compared / 5) << kind.name;
        EXPECT_LT(overlapping, compared * 4 / 5) << kind.name;
        // At most 199 of 20000 pairs, just under one percent, may be left out as too close to
        // call.
        EXPECT_LT(borderline, 200) << kind.name;
    }
}

TEST(Geometry2D, HandPickedCasesAtTheEdges) {
    const Box unit{{0, 0}, {1, 1}, 0};
    const Box diamond{{0, 0}, {1, 1}, 45};
    // The corner of unit at (1, 1) is 0.707 from (1.5, 1.5), between radii 0.70 and 0.72. The
    // diamond's corner is at x = 1.414, 0.486 from 1.9, between 0.45 and 0.5. Moved to x = 2.4 its
    // left corner is at 0.986, inside unit; at 2.5 it is at 1.086, outside.
    const struct {
        const char* what;
        bool got;
        bool expected;
    } cases[] = {
        {"touching circles overlap", Overlap(Circle{{0, 0}, 1}, Circle{{2, 0}, 1}), true},
        {"circles a hair apart", Overlap(Circle{{0, 0}, 1}, Circle{{2.001f, 0}, 1}), false},
        {"circle short of a corner", Overlap(Circle{{1.5f, 1.5f}, 0.70f}, unit), false},
        {"circle reaching a corner", Overlap(Circle{{1.5f, 1.5f}, 0.72f}, unit), true},
        {"circle inside a box", Overlap(Circle{{0.2f, 0.1f}, 0.1f}, unit), true},
        {"circle reaching a rotated corner", Overlap(Circle{{1.9f, 0}, 0.5f}, diamond), true},
        {"circle short of a rotated corner", Overlap(Circle{{1.9f, 0}, 0.45f}, diamond), false},
        {"diamond corner into a square", Overlap(unit, Box{{2.4f, 0}, {1, 1}, 45}), true},
        {"diamond corner short of a square", Overlap(unit, Box{{2.5f, 0}, {1, 1}, 45}), false},
        {"bounds overlap, diamond face separates", Overlap(diamond, Box{{1.5f, 1.5f}, {0.5f, 0.5f}, 0}),
         false},
        {"thin rotated bar across a box",
         Overlap(Box{{0, 0}, {3, 0.05f}, 30}, Box{{2, 1.1f}, {0.2f, 0.2f}, 0}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Geometry2D, PenetrationGivesTheShortestWayOut) {
    Penetration p;
    // Circle A left of circle B: B moves right.
    ASSERT_TRUE(Penetrate(Circle{{0, 0}, 1}, Circle{{1.5f, 0}, 1}, p));
    EXPECT_NEAR(p.normal.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.depth, 0.5f, 1e-6f);
    EXPECT_FALSE(Penetrate(Circle{{0, 0}, 1}, Circle{{2.0f, 0}, 1}, p)) << "touching needs no push";

    // Circle centred inside a box near its top face leaves upwards: the normal from circle to box points
    // down.
    const OrientedBox unit = OrientedBox::From({{0, 0}, {1, 1}, 0});
    ASSERT_TRUE(Penetrate(Circle{{0.3f, 0.8f}, 0.25f}, unit, p));
    EXPECT_NEAR(p.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.normal.y, -1.0f, 1e-6f);
    // The centre is 0.2 below the top face, and the radius adds 0.25.
    EXPECT_NEAR(p.depth, 0.45f, 1e-6f);

    // Circle outside a rotated box's corner: pushed straight away from the corner.
    const OrientedBox diamond = OrientedBox::From({{0, 0}, {1, 1}, 45});
    ASSERT_TRUE(Penetrate(diamond, Circle{{1.8f, 0}, 0.5f}, p));
    EXPECT_NEAR(p.normal.x, 1.0f, 1e-5f);
    // The corner is at sqrt(2), so the gap to the centre is 0.386 and the depth 0.114.
    EXPECT_NEAR(p.depth, 0.5f - (1.8f - std::sqrt(2.0f)), 1e-5f);

    // Boxes overlapping more along y than x part along x, from A towards B.
    ASSERT_TRUE(
        Penetrate(OrientedBox::From({{0, 0}, {1, 1}, 0}), OrientedBox::From({{-1.8f, 0.5f}, {1, 1}, 0}), p));
    // Along x the boxes share -1 to -0.8, a depth of 0.2; along y they share 1.5, so x is the
    // shorter way out.
    EXPECT_NEAR(p.normal.x, -1.0f, 1e-6f);
    EXPECT_NEAR(p.depth, 0.2f, 1e-5f);
}

}  // namespace
