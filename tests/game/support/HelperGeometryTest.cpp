#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/support/Helper.h"

using namespace Engine;
using Support::Helper;

namespace {

TEST(HelperAngles, MathematicalAngleAndBearing) {
    struct Case {
        Vector2 dir;
        float angle;
        float bearing;
    };
    for (Case c : {Case{{1, 0}, 0, 90}, Case{{0, 1}, 90, 0}, Case{{-1, 0}, 180, 270}, Case{{0, -1}, 270, 180},
                   Case{{1, 1}, 45, 45}, Case{{-1, 1}, 135, 315}, Case{{3, -3}, 315, 135}}) {
        EXPECT_NEAR(Helper::Get2DAngle(c.dir), c.angle, 0.011f) << c.dir.x << ", " << c.dir.y;
        EXPECT_NEAR(Helper::getAngle(c.dir.x, c.dir.y), c.bearing, 0.011f) << c.dir.x << ", " << c.dir.y;
    }
    // Cut, not rounded, to two decimals.
    float a = Helper::getAngle(Vector2::FromAngle(60.0f - 0.008f).x, Vector2::FromAngle(60.0f - 0.008f).y);
    EXPECT_FLOAT_EQ(a, 30.0f);
    // The three-component form reads x and z.
    EXPECT_NEAR(Helper::getAngle(Vector3{1, 7, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Helper::getAngle(Vector3{0, -7, 1}), 0.0f, 1e-4f);
}

TEST(HelperAngles, PositionFromAngle) {
    Vector3 p = Helper::GetPositionFromAngle({1, 2, 5}, 90.0f, 3.0f);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_EQ(p.z, 5.0f);
    EXPECT_NEAR(Helper::Sin(30.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(Helper::Cos(60.0f), 0.5f, 1e-6f);
}

TEST(HelperAreaShapes, PointsInsideCircleAndTurnedBox) {
    EXPECT_TRUE(Helper::IsPointInCircle({1, 1}, 2.0f, {3, 1}));  // on the rim
    EXPECT_FALSE(Helper::IsPointInCircle({1, 1}, 2.0f, {2.5f, 2.5f}));
    // A 4 x 1 box turned by 90 degrees stands upright.
    EXPECT_TRUE(Helper::IsPointInBox({0, 0}, {4, 1}, 90.0f, {0, 1.9f}));
    EXPECT_FALSE(Helper::IsPointInBox({0, 0}, {4, 1}, 90.0f, {1.9f, 0}));
    EXPECT_TRUE(Helper::IsPointInBox({0, 0}, {4, 1}, 0.0f, {1.9f, 0}));
    // Turned by 45 degrees, the box's corner region of the upright square is outside.
    EXPECT_TRUE(Helper::IsPointInBox({10, 0}, {2, 2}, 45.0f, {10, 1.4f}));
    EXPECT_FALSE(Helper::IsPointInBox({10, 0}, {2, 2}, 45.0f, {10.9f, 0.9f}));
}

TEST(HelperAreaShapes, CircleCollidersAgainstCircleAndTurnedBox) {
    EXPECT_TRUE(Helper::CircleOverlapsCircle({0, 0}, 1.0f, {1.5f, 0}, 0.5f));
    EXPECT_FALSE(Helper::CircleOverlapsCircle({0, 0}, 1.0f, {1.6f, 0}, 0.5f));
    // Near a corner of a 2 x 2 box: the distance to the corner decides, not the bounding square.
    EXPECT_FALSE(Helper::BoxOverlapsCircle({0, 0}, {2, 2}, 0.0f, {1.4f, 1.4f}, 0.5f));
    EXPECT_TRUE(Helper::BoxOverlapsCircle({0, 0}, {2, 2}, 0.0f, {1.3f, 1.3f}, 0.5f));
    // A long thin box turned upright reaches a circle above it but not one beside it.
    EXPECT_TRUE(Helper::BoxOverlapsCircle({0, 0}, {6, 0.5f}, 90.0f, {0, 3.3f}, 0.4f));
    EXPECT_FALSE(Helper::BoxOverlapsCircle({0, 0}, {6, 0.5f}, 90.0f, {2.0f, 0}, 0.4f));
    // A circle centred inside the box.
    EXPECT_TRUE(Helper::BoxOverlapsCircle({0, 0}, {6, 0.5f}, 30.0f, {0.1f, 0.1f}, 0.01f));
}

TEST(HelperAreaShapes, BoxCollidersAgainstTurnedBox) {
    EXPECT_TRUE(Helper::BoxOverlapsBox({0, 0}, {2, 2}, 0.0f, {1.9f, 0}, {2, 2}, 0.0f));
    EXPECT_TRUE(Helper::BoxOverlapsBox({0, 0}, {2, 2}, 0.0f, {2.0f, 0}, {2, 2}, 0.0f));  // touching
    EXPECT_FALSE(Helper::BoxOverlapsBox({0, 0}, {2, 2}, 0.0f, {2.1f, 0}, {2, 2}, 0.0f));
    // A diamond (square turned 45 degrees) next to a square: their bounding boxes overlap, they do not.
    EXPECT_FALSE(Helper::BoxOverlapsBox({0, 0}, {2, 2}, 0.0f, {2.3f, 2.3f}, {2, 2}, 45.0f));
    EXPECT_TRUE(Helper::BoxOverlapsBox({0, 0}, {2, 2}, 0.0f, {2.3f, 0}, {2, 2}, 45.0f));
}

TEST(HelperAreaShapes, OverlapQueriesReturnEveryColliderOnTheMaskInPhysicsOrder) {
    World world;
    EXPECT_TRUE(Helper::OverlapCircleAll(world, {0, 0, 0}, 5.0f, ~0u).empty());  // no physics yet
    PhysicsSystem& ps = PhysicsSystem::Install(world);
    ps.Physics().SetLayerName(1, "Enemy");
    ps.Physics().SetLayerName(2, "Player");
    auto add = [&](Vector3 at, int layer, bool box) -> Collider2D* {
        GameObject& go = world.CreateObject("c");
        go.SetLayer(layer);
        go.GetTransform().SetPosition(at);
        if (box) return &go.AddComponent<BoxCollider2D>(Vector2{1, 1});
        return &go.AddComponent<CircleCollider2D>(0.5f);
    };
    Collider2D* near = add({1.2f, 0, 0}, 1, false);
    Collider2D* boxed = add({0, 2, 0}, 1, true);
    add({0, -1, 0}, 2, false);  // another layer
    add({9, 0, 0}, 1, false);   // out of reach
    std::vector<Collider2D*> inCircle = Helper::OverlapCircleAll(world, {0, 0, 0}, 2.0f, ps.Mask({"Enemy"}));
    EXPECT_EQ(inCircle, (std::vector<Collider2D*>{near, boxed}));
    // A 6 x 1 box along y reaches the box above but not the circle to the side.
    std::vector<Collider2D*> inBox =
        Helper::OverlapBoxAll(world, {0, 0, 0}, {6, 1}, 90.0f, ps.Mask({"Enemy"}));
    EXPECT_EQ(inBox, (std::vector<Collider2D*>{boxed}));
}

}  // namespace
