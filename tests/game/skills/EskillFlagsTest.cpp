/*
 * Checks the table that ties skill codes to bit flags, and the small drone enum, against the enum
 * names and fixed values. A code is parsed to a flag, flags are joined into a mask, and HasFlags
 * asks whether a skill is in it. Because some passives and weapons share a bit, a mask cannot tell
 * those apart.
 */
#include "game/skills/EskillFlags.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/common/Enums.h"
#include "game/skills/DroneType.h"

namespace {

using Manager::EskillFlags;

TEST(EskillFlags, EveryActiveAndPassiveCodeHasItsFlagAndEvolutionsHaveNone) {
    std::set<std::string> names;
    for (const auto& [name, flag] : Manager::SkillFlagNames) names.insert(std::string(name));
    std::set<std::string> codes;
    for (EActiveSkill s : Utils::EnumValues<EActiveSkill>()) codes.insert(std::string(Utils::EnumName(s)));
    for (EPassiveSkill s : Utils::EnumValues<EPassiveSkill>()) codes.insert(std::string(Utils::EnumName(s)));
    // Comparing whole sets catches both a skill that has no flag and a flag whose name is no
    // skill.
    EXPECT_EQ(names, codes);
    for (EEvoleSkill s : Utils::EnumValues<EEvoleSkill>()) {
        EXPECT_FALSE(Manager::ParseSkillFlag(Utils::EnumName(s)).has_value()) << Utils::EnumName(s);
    }
    EXPECT_FALSE(Manager::ParseSkillFlag("Coin_Chest").has_value());
    EXPECT_EQ(Manager::ParseSkillFlag("Projectile_Number_Increase"), EskillFlags::Projectile_Number_Increase);
    // This is 2 to the power 30, the highest bit a 32-bit signed int can hold without turning
    // negative.
    EXPECT_EQ(static_cast<int>(EskillFlags::Projectile_Number_Increase), 1073741824);
}

TEST(EskillFlags, TheLastFourPassivesShareTheFirstFourWeaponBits) {
    struct Pair {
        const char* passive;
        const char* active;
    };
    const Pair pairs[] = {{"Move_Speed_Increase", "Lightning_Support"},
                          {"Crit_Incease", "Machine_Gun"},
                          {"Push_Back_Force_Increase", "Rocket_Gun"},
                          {"Revival", "Short_Gun"}};
    for (const Pair& p : pairs) {
        // The optionals are dereferenced unchecked, so the names in the pairs must stay in the
        // flag table.
        const EskillFlags passive = *Manager::ParseSkillFlag(p.passive);
        const EskillFlags active = *Manager::ParseSkillFlag(p.active);
        // Featuring either one features the other.
        EXPECT_TRUE(Manager::HasFlags(active, passive)) << p.passive;
        EXPECT_TRUE(Manager::HasFlags(passive, active)) << p.active;
    }
    // Move_Speed_Increase is never put into this mask; it is found there through the bit of
    // Lightning_Support.
    const EskillFlags mask = EskillFlags::Lightning_Support | EskillFlags::Zeus_Spear;
    EXPECT_TRUE(Manager::HasFlags(mask, EskillFlags::Move_Speed_Increase));
    EXPECT_TRUE(Manager::HasFlags(mask, EskillFlags::Zeus_Spear));
    EXPECT_FALSE(Manager::HasFlags(mask, EskillFlags::Machine_Gun));
    EXPECT_FALSE(Manager::HasFlags(EskillFlags{}, EskillFlags::Revival));
}

TEST(DroneType, NamesAndValues) {
    EXPECT_EQ(static_cast<int>(Skill::DroneType::A), 0);
    EXPECT_EQ(static_cast<int>(Skill::DroneType::B), 1);
    EXPECT_EQ(Utils::ParseEnum<Skill::DroneType>("B"), Skill::DroneType::B);
    EXPECT_FALSE(Utils::ParseEnum<Skill::DroneType>("C").has_value());
}

}  // namespace
