/*
 * Pins down the angle rules: degrees, counter-clockwise positive, wrapped to above -180 and up to
 * 180.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using Engine::Vector2;

TEST(Math, AnglesWrapIntoHalfOpenRange) {
    EXPECT_FLOAT_EQ(Engine::Mathf::WrapAngle(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(Engine::Mathf::WrapAngle(-180.0f), 180.0f);
    // 10 - 350 is -340; a full turn more gives the short way, 20.
    EXPECT_FLOAT_EQ(Engine::Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
}

TEST(Math, RotationIsCounterClockwiseInDegrees) {
    Vector2 v = Vector2{1, 0}.Rotated(90.0f);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    EXPECT_NEAR(Vector2(0, -1).Angle(), -90.0f, 1e-5f);
}
