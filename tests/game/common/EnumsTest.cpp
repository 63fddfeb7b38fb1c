/*
 * Conversion between enumerators and their names is tested in two ways. A typed suite runs the
 * same checks on every listed enumeration: each value has a unique name that parses back to it,
 * near misses are refused, and numbers outside the range have no name. Plain tests then pin the
 * counts and selected numbers, and compile-time assertions require the lookups to work in constant
 * expressions.
 */
#include "game/common/Enums.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

// The fixture is empty because it only carries the type parameter; each enumeration in AllEnums
// gets its own run of every typed test. A new enumeration is covered only once it is added to that
// list.
template <class E>
class NamedEnumTest : public ::testing::Test {};

using AllEnums = ::testing::Types<GameState, GameType, EVehicleType, EUnlockType, EAnimationState,
                                  EVehicleBaseMainAtribute, EVehicleUpgrade, EActiveSkill, EEvoleSkill,
                                  EPassiveSkill, ELevelUpEffect, EItemInGame, TypeChest, GolobalUpgrade>;
TYPED_TEST_SUITE(NamedEnumTest, AllEnums);

TYPED_TEST(NamedEnumTest, EveryEnumeratorRoundTripsThroughItsName) {
    using E = TypeParam;
    std::set<std::string> seen;
    for (E value : Utils::EnumValues<E>()) {
        const std::string_view name = Utils::EnumName(value);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_of(" ,\t\n"), std::string_view::npos) << name;
        // insert reports false for a name already present, so two values sharing a name fail here.
        EXPECT_TRUE(seen.insert(std::string(name)).second) << "duplicate name " << name;
        const std::optional<E> parsed = Utils::ParseEnum<E>(name);
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(*parsed, value) << name;
    }
    // The set holds one entry per distinct name, so its size equals the count only if EnumValues
    // yields as many values as EnumCount states.
    EXPECT_EQ(seen.size(), Utils::EnumCount<E>());
}

TYPED_TEST(NamedEnumTest, RejectsNamesThatAreNotExact) {
    using E = TypeParam;
    // Every enumeration is expected to have an enumerator with value 0, whose name is the base for
    // the altered spellings.
    const std::string first(Utils::EnumName(static_cast<E>(0)));
    std::string lower = first;
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string upper = first;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Parsing neither trims nor completes: a space at either end, one extra character or one
    // character less must all fail.
    for (const std::string& wrong : {std::string(), std::string("Unknown_Name"), " " + first, first + " ",
                                     first + "_", first.substr(0, first.size() - 1)}) {
        EXPECT_FALSE(Utils::ParseEnum<E>(wrong).has_value()) << '"' << wrong << '"';
    }
    // A name already in this case would be the valid spelling itself, so the check is skipped
    // then.
    if (lower != first) {
        EXPECT_FALSE(Utils::ParseEnum<E>(lower).has_value()) << lower;
    }
    if (upper != first) {
        EXPECT_FALSE(Utils::ParseEnum<E>(upper).has_value()) << upper;
    }
}

TYPED_TEST(NamedEnumTest, ValueOutsideTheEnumerationHasNoName) {
    using E = TypeParam;
    // Values run from 0 without gaps, so the count is the first number past the end: for
    // GameState, with 3 values, 3 and -1 are both outside.
    EXPECT_TRUE(Utils::EnumName(static_cast<E>(Utils::EnumCount<E>())).empty());
    EXPECT_TRUE(Utils::EnumName(static_cast<E>(-1)).empty());
    EXPECT_FALSE(Utils::IsEnumValue<E>(static_cast<std::int64_t>(Utils::EnumCount<E>())));
    EXPECT_FALSE(Utils::IsEnumValue<E>(-1));
}

// The counts and a few values that the profile, skill codes and drop tables depend on.
TEST(NamedEnum, CountsAndValuesMatchTheStoredNumbers) {
    // The counts catch an added or removed enumerator, and the numbers below catch a reordering
    // that leaves the count alone. For EActiveSkill, 18 values and Drone_Type_B_Support at 17 fix
    // the last position.
    EXPECT_EQ(Utils::EnumCount<GameState>(), 3u);
    EXPECT_EQ(Utils::EnumCount<GameType>(), 3u);
    EXPECT_EQ(Utils::EnumCount<EVehicleType>(), 7u);
    EXPECT_EQ(Utils::EnumCount<EUnlockType>(), 5u);
    EXPECT_EQ(Utils::EnumCount<EAnimationState>(), 3u);
    EXPECT_EQ(Utils::EnumCount<EVehicleBaseMainAtribute>(), 3u);
    EXPECT_EQ(Utils::EnumCount<EVehicleUpgrade>(), 2u);
    EXPECT_EQ(Utils::EnumCount<EActiveSkill>(), 18u);
    EXPECT_EQ(Utils::EnumCount<EEvoleSkill>(), 17u);
    EXPECT_EQ(Utils::EnumCount<EPassiveSkill>(), 17u);
    EXPECT_EQ(Utils::EnumCount<ELevelUpEffect>(), 9u);
    EXPECT_EQ(Utils::EnumCount<EItemInGame>(), 9u);
    EXPECT_EQ(Utils::EnumCount<TypeChest>(), 3u);
    EXPECT_EQ(Utils::EnumCount<GolobalUpgrade>(), 3u);

    struct Case {
        std::optional<std::int32_t> parsed;
        std::int32_t value;
    };
    // Turns an optional of any enumeration into an optional number, so that one table can hold
    // different types. A failed parse stays empty and is caught by the assertion in the loop
    // before the value is read.
    const auto v = [](auto e) {
        return e ? std::optional<std::int32_t>(static_cast<std::int32_t>(*e)) : std::nullopt;
    };
    const Case cases[] = {
        {v(Utils::ParseEnum<GameState>("Pause")), 2},
        {v(Utils::ParseEnum<GameType>("Endless")), 2},
        {v(Utils::ParseEnum<EVehicleType>("Canon_Gun_Vehicle")), 3},
        {v(Utils::ParseEnum<EVehicleType>("Lazer_Gun_Vehicle")), 6},
        {v(Utils::ParseEnum<EUnlockType>("Ads")), 4},
        {v(Utils::ParseEnum<EActiveSkill>("Lightning_Support")), 0},
        {v(Utils::ParseEnum<EActiveSkill>("Machine_Gun")), 1},
        {v(Utils::ParseEnum<EActiveSkill>("EVA_Shield")), 10},
        {v(Utils::ParseEnum<EActiveSkill>("Drone_Type_B_Support")), 17},
        {v(Utils::ParseEnum<EEvoleSkill>("Drone_Support_Evole")), 16},
        {v(Utils::ParseEnum<EPassiveSkill>("Damage_Reviced_Reduction_Increase")), 10},
        {v(Utils::ParseEnum<EPassiveSkill>("Crit_Incease")), 14},
        {v(Utils::ParseEnum<EPassiveSkill>("Revival")), 16},
        {v(Utils::ParseEnum<ELevelUpEffect>("Increase_Push_Back_Force")), 8},
        {v(Utils::ParseEnum<EItemInGame>("EndlessKey")), 8},
        {v(Utils::ParseEnum<TypeChest>("Golden")), 2},
        {v(Utils::ParseEnum<GolobalUpgrade>("Reward_Increase")), 2},
        {v(Utils::ParseEnum<EVehicleBaseMainAtribute>("Base_Move_Speed")), 2},
        {v(Utils::ParseEnum<EVehicleUpgrade>("Attack_Increase")), 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.parsed.has_value());
        EXPECT_EQ(*c.parsed, c.value);
    }
}

TEST(NamedEnum, SameNameInTwoEnumerationsParsesInEach) {
    // The template argument selects the table of names, so the same text gives a different type in
    // each call.
    EXPECT_EQ(Utils::ParseEnum<GolobalUpgrade>("Hp_Increase"), GolobalUpgrade::Hp_Increase);
    EXPECT_EQ(Utils::ParseEnum<EVehicleUpgrade>("Hp_Increase"), EVehicleUpgrade::Hp_Increase);
    EXPECT_FALSE(Utils::ParseEnum<EVehicleUpgrade>("Reward_Increase").has_value());
    // A skill code is not an evolved skill code and vice versa.
    EXPECT_FALSE(Utils::ParseEnum<EEvoleSkill>("Machine_Gun").has_value());
    EXPECT_FALSE(Utils::ParseEnum<EActiveSkill>("Machine_Gun_Evole").has_value());
}

// These fail the build, not the test run, if a lookup stops being usable at compile time.
static_assert(Utils::ParseEnum<EActiveSkill>("Zeus_Spear") == EActiveSkill::Zeus_Spear);
static_assert(Utils::EnumName(EItemInGame::Boss_Chest) == "Boss_Chest");

}  // namespace
