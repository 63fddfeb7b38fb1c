/*
 * Pins down how an upgrade text such as {Increase_Damage:20} becomes effects and how those change
 * a weapon's numbers. Parse splits the text into entries and fills three results: the keys as
 * written, the known effects with their values, and the errors. ParseUpgradeValue reads a single
 * number, and ApplyUpgradeText carries the parsed effects over into an ActiveSkillConfig. Most
 * rules are rows of a table, so a new rule usually needs just a new row.
 */
#include "game/skills/SkillUpgradeText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Data::ActiveSkillConfig;
using Data::SkillUpgradeText;

// The effects of a text as (name, value) pairs in the text's order.
std::vector<std::pair<std::string, float>> Effects(const SkillUpgradeText& text) {
    // Names in place of enum values make a failed comparison readable, and a vector makes the
    // order count.
    std::vector<std::pair<std::string, float>> out;
    for (const auto& [effect, value] : text.effects) out.emplace_back(Utils::EnumName(effect), value);
    return out;
}

TEST(SkillUpgradeText, ReadsEntriesInTheTextsOrder) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, float>> effects;
    };
    const Case cases[] = {
        {"{Increase_Damage:20}{Reduce_Cooldown:0.15}",
         {{"Increase_Damage", 20.0f}, {"Reduce_Cooldown", 0.15f}}},
        {"{Reduce_Cooldown:0.15}{Increase_Damage:20}",
         {{"Reduce_Cooldown", 0.15f}, {"Increase_Damage", 20.0f}}},
        // A comma is a decimal point.
        {"{Increase_Damage:2,5}", {{"Increase_Damage", 2.5f}}},
        {"{Increase_Damage:2.5}", {{"Increase_Damage", 2.5f}}},
        {"{Add_Projectile:-1}", {{"Add_Projectile", -1.0f}}},
        {"{Increase_Effect_Radius: +0,25 }", {{"Increase_Effect_Radius", 0.25f}}},
        // Braces are trimmed from the ends of every piece, and empty pieces and parts are dropped.
        {"{{Increase_Damage:5}}", {{"Increase_Damage", 5.0f}}},
        {"Increase_Damage:5", {{"Increase_Damage", 5.0f}}},
        {"{Increase_Damage::5}", {{"Increase_Damage", 5.0f}}},
        {"}{{Increase_Damage:5}}{", {{"Increase_Damage", 5.0f}}},
        {"{Add_Projectile:1}{}{Increase_Damage:3}", {{"Add_Projectile", 1.0f}, {"Increase_Damage", 3.0f}}},
        // A key that names no effect is skipped, the rest of the text still counts.
        {"{Increase_Luck:5}{Increase_Damage:5}", {{"Increase_Damage", 5.0f}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const SkillUpgradeText text = SkillUpgradeText::Parse(c.text);
        // An unknown key such as Increase_Luck has to pass this check as well: it is skipped
        // without an error. The inner test keeps the message from indexing an empty error list.
        EXPECT_TRUE(text.Ok()) << c.text << ": " << (text.errors.empty() ? "" : text.errors[0]);
        EXPECT_EQ(Effects(text), c.effects) << c.text;
    }
}

TEST(SkillUpgradeText, KeepsEveryKeyForTheChoiceCard) {
    const SkillUpgradeText text =
        SkillUpgradeText::Parse("{Increase_Luck:5}{Increase_Damage:5}{Add_Projectile:1}");
    // Increase_Luck is kept here although it names no effect, so the keys can outnumber the
    // effects: three against two.
    EXPECT_EQ(text.keys, (std::vector<std::string>{"Increase_Luck", "Increase_Damage", "Add_Projectile"}));
    EXPECT_EQ(text.effects.Count(), 2u);
}

TEST(SkillUpgradeText, FaultsAreNamedAndLeaveTheRestOfTheText) {
    struct Case {
        const char* text;
        const char* error;
        std::vector<std::pair<std::string, float>> effects;
    };
    // On a duplicate the first value stays: 20, not 5 and not 25. In the last row "} {" does not
    // separate entries, so the text remains one piece; cut at its colons, it yields "5}
    // {Add_Projectile" as the second part, which is taken for the value.
    const Case cases[] = {
        {"{Increase_Damage:20}{Increase_Damage:5}",
         "Increase_Damage is named twice (each effect at most once per level)",
         {{"Increase_Damage", 20.0f}}},
        {"{Increase_Damage:abc}{Add_Projectile:1}",
         "value \"abc\" of Increase_Damage is not a number",
         {{"Add_Projectile", 1.0f}}},
        {"{Increase_Damage:1.5.2}", "value \"1.5.2\" of Increase_Damage is not a number", {}},
        {"{Increase_Damage:nan}", "value \"nan\" of Increase_Damage is not a number", {}},
        {"{Increase_Damage}", "entry \"Increase_Damage\" has no value (expected {Effect:value})", {}},
        {"{Add_Projectile:1}{:}{Increase_Damage:3}",
         "an entry is empty (expected {Effect:value})",
         {{"Add_Projectile", 1.0f}, {"Increase_Damage", 3.0f}}},
        // Entries must touch: a space between them hides the second key inside the first value.
        {"{Increase_Damage:5} {Add_Projectile:1}",
         "value \"5} {Add_Projectile\" of Increase_Damage is not a number",
         {}},
    };
    for (const Case& c : cases) {
        const SkillUpgradeText text = SkillUpgradeText::Parse(c.text);
        // Each row holds exactly one fault, and the ASSERT protects the index below.
        ASSERT_EQ(text.errors.size(), 1u) << c.text;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(text.errors[0], c.error) << c.text;
        EXPECT_EQ(Effects(text), c.effects) << c.text;
    }
}

TEST(SkillUpgradeText, ValuesFollowTheDecimalCommaRule) {
    EXPECT_EQ(Data::ParseUpgradeValue("0,5"), 0.5f);
    EXPECT_EQ(Data::ParseUpgradeValue("0.5"), 0.5f);
    EXPECT_EQ(Data::ParseUpgradeValue(".5"), 0.5f);
    EXPECT_EQ(Data::ParseUpgradeValue("1e2"), 100.0f);
    EXPECT_EQ(Data::ParseUpgradeValue("-3"), -3.0f);
    // The whole string has to form one finite number. In "1,000,5" both commas count as decimal
    // points, so there is no thousands separator; "1e60" is beyond the range of a float, and "5%"
    // leaves a character over.
    for (const char* bad : {"", " ", "+", "+-1", "1,000,5", "inf", "1e60", "0x10", "5%"}) {
        EXPECT_FALSE(Data::ParseUpgradeValue(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(SkillUpgradeText, CountsAreTruncatedTowardZero) {
    struct Case {
        const char* text;
        int bulletNumb;
        int hitEffect;
    };
    // Starting from 3 projectiles and 2 secondary effects.
    const Case cases[] = {
        {"{Add_Projectile:1.9}", 4, 2},
        {"{Add_Projectile:-1}", 2, 2},
        {"{Add_Projectile:-1.9}", 2, 2},
        {"{Add_Projectile:0.9}{Increase_Number_Of_Effect:2,7}", 3, 4},
        {"{Increase_Number_Of_Effect:-0.5}", 3, 2},
        {"{Add_Projectile:1e30}", std::numeric_limits<int>::max(), 2},
    };
    // The change is cut to a whole number before it is added. For -1.9 that is 3 + (-1) = 2,
    // whereas cutting the sum 1.1 would give 1. Likewise 0.9 adds nothing and 2,7 adds 2, giving 4
    // effects. A change of 1e30 stops at the largest int instead of overflowing.
    for (const Case& c : cases) {
        // A new config for each row, since applying a text changes it in place.
        ActiveSkillConfig config;
        config.BaseBulletNumb = 3;
        config.BaseHitEffect = 2;
        Data::ApplyUpgradeText(config, SkillUpgradeText::Parse(c.text));
        EXPECT_EQ(config.BaseBulletNumb, c.bulletNumb) << c.text;
        EXPECT_EQ(config.BaseHitEffect, c.hitEffect) << c.text;
    }
}

TEST(SkillUpgradeText, EachEffectChangesItsOwnNumber) {
    ActiveSkillConfig config;
    // Reduce_Cooldown subtracts, so the cooldown needs a starting value: 1.2 - 0.3 = 0.9. The
    // other numbers start from the config's default of zero, and the value in the text is
    // therefore also the expected result.
    config.BaseCooldown = 1.2f;
    Data::ApplyUpgradeText(config,
                           SkillUpgradeText::Parse("{Reduce_Cooldown:0.3}{Increase_Damage:20}"
                                                   "{Increase_Projectile_Speed:2}{Increase_Effect_Radius:0.5}"
                                                   "{Increase_Effect_Duration:1}{Increase_Hit_Per_Sec:3}"
                                                   "{Increase_Push_Back_Force:4}"));
    EXPECT_FLOAT_EQ(config.BaseCooldown, 0.9f);
    EXPECT_FLOAT_EQ(config.BaseDamage, 20.0f);
    EXPECT_FLOAT_EQ(config.BaseBulletSpeed, 2.0f);
    EXPECT_FLOAT_EQ(config.BaseAreaScale, 0.5f);
    EXPECT_FLOAT_EQ(config.BaseDuration, 1.0f);
    EXPECT_FLOAT_EQ(config.BaseHitPerSec, 3.0f);
    EXPECT_FLOAT_EQ(config.PushBackForce, 4.0f);
    // The text names neither count, so both have to stay at their default.
    EXPECT_EQ(config.BaseBulletNumb, 0);
    EXPECT_EQ(config.BaseHitEffect, 0);
}

}  // namespace
