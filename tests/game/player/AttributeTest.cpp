/*
 * Pins down the arithmetic of the two attribute classes: a float count scaled by two separate
 * percentages, and an integer total fed with floats.
 */
#include <gtest/gtest.h>

#include "game/player/UnitBaseAttribute.h"
#include "game/player/UnitSubAttribute.h"

namespace {

using Unit::UnitBaseAttribute;
using Unit::UnitSubAttribute;

TEST(UnitBaseAttribute, FreshAttributeIsZeroWithNeutralPercent) {
    UnitBaseAttribute a;
    EXPECT_EQ(a.Value(), 0.0f);
    EXPECT_EQ(a.ValuePercent(), 1.0f);
}

// Taking the local 20 back and raising the global to 20 leaves 100 x 1.2 = 120.
TEST(UnitBaseAttribute, GlobalAndLocalPercentagesMultiply) {
    UnitBaseAttribute a;
    a.SetValueCount(100);
    a.SetValuePercentGlobal(10);
    a.SetValuePercentLocal(20);
    // 100 x 1.1 x 1.2 = 132, not 100 x 1.3 = 130.
    EXPECT_FLOAT_EQ(a.Value(), 132.0f);
    a.AddValuePercentLocal(-20);
    a.AddValuePercentGlobal(10);
    EXPECT_FLOAT_EQ(a.Value(), 120.0f);
}

TEST(UnitBaseAttribute, CountNeverGoesNegativeThroughSetOrAdd) {
    UnitBaseAttribute a;
    a.SetValueCount(-5);
    EXPECT_EQ(a.ValueCount(), 0.0f);
    a.SetValueCount(30);
    a.AddValueCount(-50);
    EXPECT_EQ(a.ValueCount(), 0.0f);
    // Starts from the clamped 0, not from 30 - 50 = -20.
    a.AddValueCount(12.5f);
    EXPECT_EQ(a.ValueCount(), 12.5f);
    // The plain property write is not clamped.
    a.ValueCount(-5);
    EXPECT_EQ(a.ValueCount(), -5.0f);
}

// Below -100 percent the factor turns negative: 80 x -0.5 = -40.
TEST(UnitBaseAttribute, PercentagesAreNotClamped) {
    UnitBaseAttribute a;
    a.SetValueCount(80);
    a.SetValuePercentLocal(-100);
    EXPECT_EQ(a.Value(), 0.0f);
    a.SetValuePercentLocal(-150);
    EXPECT_FLOAT_EQ(a.Value(), -40.0f);
}

// Truncates each addend before adding, so 7.5 twice gives 7 + 7 = 14, not 15, and -2.9 takes away
// 2.
TEST(UnitSubAttribute, AddsTruncatedTowardZero) {
    UnitSubAttribute s;
    EXPECT_EQ(s.Value(), 0);
    s.AddValue(7.5f);
    s.AddValue(7.5f);
    EXPECT_EQ(s.Value(), 14);
    s.AddValue(2.9f);
    EXPECT_EQ(s.Value(), 16);
    s.AddValue(-2.9f);
    EXPECT_EQ(s.Value(), 14);
}

TEST(UnitSubAttribute, SaturatesInsteadOfOverflowing) {
    UnitSubAttribute s;
    s.AddValue(3e9f);
    EXPECT_EQ(s.Value(), std::numeric_limits<int>::max());
    // Resets the total, so the lower limit is reached from 0.
    s.Value(0);
    s.AddValue(-3e9f);
    EXPECT_EQ(s.Value(), std::numeric_limits<int>::min());
}

}  // namespace
