/*
 * Checks weighted drawing by comparing how often keys come up with the share their weights give
 * them. Each test makes its own Random from a fixed seed, so the counts repeat from run to run.
 * Single draws can go on against one map, while list draws take the drawn keys out of the map
 * passed in, so those tests build a new map or look at what is left in it. Edge cases with zero
 * weights, empty maps and too few entries are compared exactly instead of by frequency.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/common/OrderedMap.h"
#include "game/support/Helper.h"

using Engine::Random;
using Support::Helper;

namespace {

// First has the value 0, so it is what a value-initialised Kind holds. That lets a test tell the
// default result from a listed key.
enum class Kind { First, Second, Third };

// With 20000 draws the standard deviation of a share is at most sqrt(0.25 / 20000), about 0.0035,
// so the tolerance of 0.01 used with it leaves nearly three deviations.
constexpr int kDraws = 20000;

TEST(HelperWeightedDraw, FrequenciesFollowTheWeights) {
    Random random(42);
    Helper::WeightMap<std::string> weights{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    std::map<std::string, int> counts;
    for (int i = 0; i < kDraws; ++i) counts[Helper::From(random, weights)]++;
    // The weights add up to 10, so weight 1 must come out as 1/10 of the draws.
    EXPECT_NEAR(counts["a"] / double(kDraws), 0.1, 0.01);
    EXPECT_NEAR(counts["b"] / double(kDraws), 0.2, 0.01);
    EXPECT_NEAR(counts["c"] / double(kDraws), 0.3, 0.01);
    EXPECT_NEAR(counts["d"] / double(kDraws), 0.4, 0.01);
    EXPECT_EQ(Helper::GetRandomByPercent(random, weights).size(), 1u);
}

TEST(HelperWeightedDraw, ZeroWeightIsNeverChosenAndNothingToChooseGivesTheDefault) {
    Random random(7);
    Helper::WeightMap<Kind> abc{{Kind::Second, 1}, {Kind::Third, 0}, {Kind::First, 1}};
    int second = 0;
    for (int i = 0; i < 2000; ++i) {
        Kind k = Helper::From(random, abc);
        EXPECT_NE(k, Kind::Third);
        second += k == Kind::Second;
    }
    EXPECT_NEAR(second / 2000.0, 0.5, 0.05);
    // First is not among the keys, so it can only come back as the default when all the weights
    // are zero.
    EXPECT_EQ(Helper::From(random, Helper::WeightMap<Kind>{{Kind::Second, 0}, {Kind::Third, 0}}),
              Kind::First);
    EXPECT_EQ(Helper::From(random, Helper::WeightMap<std::string>{}), "");
    EXPECT_FALSE(Helper::From(random, Helper::WeightMap<bool>{{true, 0}}));
}

TEST(HelperWeightedDraw, BoundariesGoToTheLaterEntry) {
    Helper::WeightedRandomBag<char> bag;
    bag.AddEntry(1, 'a');
    bag.AddEntry(0, 'z');
    bag.AddEntry(1, 'b');
    EXPECT_FLOAT_EQ(bag.accumulatedWeight, 2.0f);
    // PickAt takes a fraction of the total weight, here 2. 'a' covers 0 up to 1 and 'b' covers 1
    // up to 2: 0.499 lands at 0.998, inside 'a', and 0.5 lands at 1, where 'a' has ended and 'z'
    // has no width. 1.0 lands at 2, past the last entry, and gives no value.
    EXPECT_EQ(bag.PickAt(0.0f), 'a');
    EXPECT_EQ(bag.PickAt(0.499f), 'a');
    EXPECT_EQ(bag.PickAt(0.5f), 'b');  // exactly on the boundary, past the zero weight
    EXPECT_EQ(bag.PickAt(0.9999999f), 'b');
    EXPECT_EQ(bag.PickAt(1.0f), std::nullopt);
}

TEST(HelperWeightedDraw, ConditionalIsTrueWithItsShare) {
    Random random(3);
    for (float c : {0.0f, 30.0f, 100.0f}) {
        int hits = 0;
        // The weight of false comes before the weight of true, so c = 30 sets 70 against 30.
        for (int i = 0; i < kDraws; ++i) hits += Helper::Random_Conditional(random, 100.0f - c, c);
        EXPECT_NEAR(hits / double(kDraws), c / 100.0, 0.01) << c;
        // At the two ends the share must be exact: one stray hit in 20000 would still pass the
        // tolerance above.
        EXPECT_TRUE(c != 0.0f || hits == 0) << hits;
        EXPECT_TRUE(c != 100.0f || hits == kDraws) << hits;
    }
}

TEST(HelperLuck, LuckBeatsAWholeNumberFromZeroToNinetyNine) {
    Random random(11);
    struct Case {
        float luck;
        double share;
    };
    // Luck 30 beats the numbers 0 to 29, a share of 0.3. Luck 0.5 beats only 0, which is 1 in 100,
    // and 100 already beats 99, so 250 gains nothing more.
    for (Case c : {Case{0, 0.0}, Case{100, 1.0}, Case{250, 1.0}, Case{30, 0.3}, Case{0.5f, 0.01}}) {
        int hits = 0;
        for (int i = 0; i < kDraws; ++i) hits += Helper::IsLuckApply(random, c.luck);
        EXPECT_NEAR(hits / double(kDraws), c.share, 0.01) << c.luck;
        EXPECT_TRUE(c.share != 0.0 || hits == 0) << c.luck;
        EXPECT_TRUE(c.share != 1.0 || hits == kDraws) << c.luck;
    }
}

TEST(HelperDrawWithoutReplacement, ExactCountReturnsEveryKeyInOrderWithoutDrawing) {
    Random random(5);
    // An unchanged state proves that no random number was used up, so later draws from the same
    // generator are not shifted.
    const uint64_t before = random.State();
    Helper::WeightMap<std::string> three{{"x", 5}, {"y", 0}, {"z", 1}};
    EXPECT_EQ(Helper::GetRandomListByPercent(random, three, 3), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(random.State(), before);
}

TEST(HelperDrawWithoutReplacement, DrawnKeysAreDistinctAndLeaveTheMap) {
    Random random(9);
    std::map<std::string, int> firstPicks;
    for (int round = 0; round < 2000; ++round) {
        // Rebuilt in each round because the draw removes the picked keys.
        Helper::WeightMap<std::string> five{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"heavy", 16}};
        std::vector<std::string> picked = Helper::GetRandomListByPercent(random, five, 3);
        ASSERT_EQ(picked.size(), 3u);
        // std::unique finds only neighbouring duplicates, so a copy is sorted; picked itself keeps
        // the order of drawing for firstPicks.
        std::vector<std::string> sorted = picked;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
        ASSERT_EQ(five.size(), 2u);
        for (const auto& [key, w] : five) EXPECT_EQ(std::count(picked.begin(), picked.end(), key), 0);
        firstPicks[picked[0]]++;
    }
    // The first draw sees a total of 4 + 16 = 20, so "heavy" leads in 16/20 = 0.8 of the rounds.
    EXPECT_NEAR(firstPicks["heavy"] / 2000.0, 0.8, 0.03);
}

TEST(HelperDrawWithoutReplacement, ZeroWeightsFillUpWithRealKeysOnceNothingElseIsLeft) {
    Random random(1);
    Helper::WeightMap<std::string> offers{{"a", 0}, {"b", 4}, {"c", 0}, {"d", 0}};
    std::vector<std::string> picked = Helper::GetRandomListByPercent(random, offers, 3);
    // "b" holds all the weight and comes first. The two places left are filled in map order with
    // "a" and "c", and "d" stays behind.
    EXPECT_EQ(picked, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(offers.size(), 1u);
}

TEST(HelperDrawWithoutReplacement, OrderedMapsWorkTheSameWay) {
    Random random(2);
    Utils::OrderedMap<std::string, float> offers;
    offers.Set("a", 1);
    offers.Set("b", 0);
    offers.Set("c", 1);
    offers.Set("d", 1);
    for (int i = 0; i < 200; ++i) EXPECT_NE(Helper::From(random, offers), "b");
    std::vector<std::string> picked = Helper::GetRandomListByPercent(random, offers, 3);
    // Three keys with weight fill the three places, so the set is certain but its order is not.
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(offers.Count(), 1u);
    EXPECT_TRUE(offers.Contains("b"));
}

TEST(HelperDrawWithoutReplacement, TooFewEntriesGiveNothing) {
    Random random(1);
    Helper::WeightMap<int> two{{1, 1}, {2, 1}};
    // Asking for more than the map holds gives an empty list, not a short one, and takes nothing
    // out.
    EXPECT_TRUE(Helper::GetRandomListByPercent(random, two, 3).empty());
    EXPECT_EQ(two.size(), 2u);
}

}  // namespace
