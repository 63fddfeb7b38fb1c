/*
 * Checks the skill table from three sides. The ShippedSkills tests load the shipped file once and
 * hold its numbers to rules on levels, cooldowns, evolutions and drops. The DataSkillLookups tests
 * build a small table in code and follow how level texts change a base record. The DataSkillFaults
 * tests alter one place of the shipped document at a time, send it through the same readers and
 * search the report for the message. Skills appear both as enumerators and as text codes; Code and
 * ParseEnum lead from one to the other.
 */
#include "game/skills/DataSkill.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"
#include "game/common/Enums.h"
#include "game/skills/SkillContent.h"

namespace {

using Data::ActiveSkillConfig;
using Data::DataSkill;
using Engine::ContentErrors;

// The auto parameter makes this a template, so one function serves the skill enums and the effect
// enum. The result is an owned string that can be joined and compared with the codes in the
// conditions.
std::string Code(auto value) {
    return std::string(Utils::EnumName(value));
}

// The errors are kept beside the content because loading gives content back even when the file has
// faults; the first test looks at them before it judges the numbers.
struct Shipped {
    ContentErrors errors;
    Data::SkillContent content;
};

// The shipped file, read once for the whole suite.
const Shipped& ShippedContent() {
    // A function-local static is initialised on the first call and lives to the end of the
    // program, so the file is read once and the returned reference stays valid.
    static const Shipped shipped = [] {
        Shipped s;
        s.content = Data::SkillContent::Load(Engine::DefaultContentDir(), s.errors);
        return s;
    }();
    return shipped;
}

// GoogleTest builds a new fixture for each test, yet the pointers lead to the same loaded content.
// They point to const, so one test can't change what the next one sees.
class ShippedSkills : public ::testing::Test {
protected:
    const ContentErrors* errors = &ShippedContent().errors;
    const Data::SkillContent* content = &ShippedContent().content;
    const DataSkill& data() const { return content->dataSkill; }
};

TEST_F(ShippedSkills, LoadWithoutErrorsAndCoverEverySkill) {
    ASSERT_TRUE(errors->Empty()) << errors->Report();
    // Walks the enum and not the table, so an enumerator added without a record fails here.
    for (EActiveSkill skill : Utils::EnumValues<EActiveSkill>()) {
        EXPECT_TRUE(data().ActiveSkillConfigData.Contains(skill)) << Code(skill);
        EXPECT_TRUE(data().ActiveSkillLevelUpConfig.Contains(skill)) << Code(skill);
    }
    for (EEvoleSkill skill : Utils::EnumValues<EEvoleSkill>()) {
        EXPECT_TRUE(data().EvoleSkillConfigData.Contains(skill)) << Code(skill);
        EXPECT_TRUE(data().EvoleConditionData.Contains(skill)) << Code(skill);
        // An evolution has a single level, so there are no level texts to look for.
        EXPECT_EQ(data().GetMaxLevel(Code(skill)), 1) << Code(skill);
    }
    for (EPassiveSkill skill : Utils::EnumValues<EPassiveSkill>()) {
        EXPECT_TRUE(data().PassiveSkillData.Contains(skill)) << Code(skill);
    }
    // The file lists the skills in enumeration order, and the offers walk them in that order.
    std::size_t i = 0;
    // The entry at position n must have the enum value n, counting from 0, so a swapped or skipped
    // skill fails.
    for (const auto& entry : data().ActiveSkillConfigData)
        EXPECT_EQ(static_cast<std::size_t>(entry.first), i++);
}

TEST_F(ShippedSkills, EveryLevelOfAWeaponHasAVisibleGain) {
    for (const auto& [skill, base] : data().ActiveSkillConfigData) {
        const std::map<int, std::string>& texts = *data().ActiveSkillLevelUpConfig.Find(skill);
        // Starts at 2 because level 1 is the base record and needs no text.
        for (int level = 2; level <= base.MaxLevel; ++level) {
            ASSERT_TRUE(texts.contains(level)) << Code(skill) << " level " << level;
            const Data::SkillUpgradeText text = data().GetLevelUpText(skill, level);
            EXPECT_TRUE(text.Ok()) << Code(skill) << " level " << level;
            EXPECT_FALSE(text.effects.Empty()) << Code(skill) << " level " << level;
            // The keys are the names written in the text and the effects those that were
            // recognised, so a misspelt effect shows up as a difference in the counts.
            EXPECT_EQ(text.keys.size(), text.effects.Count())
                << Code(skill) << " level " << level << " names something that is no effect";
            for (const auto& [effect, value] : text.effects) {
                // A shorter cooldown is written as a positive Reduce_Cooldown, so a gain is above
                // 0 for this effect too.
                EXPECT_GT(value, 0.0f) << Code(skill) << " level " << level << " " << Code(effect);
            }
        }
    }
}

TEST_F(ShippedSkills, LoopingSkillsKeepAPositiveCooldownWithTheLargestCooldownBonus) {
    const Data::PassiveSkillConfig& cooldown =
        *data().PassiveSkillData.Find(EPassiveSkill::Cooldown_Increase);
    // Secondary stats take each level's value truncated.
    const float reduction = static_cast<float>(static_cast<int>(cooldown.ValuePerLevel) * cooldown.MaxLevel);
    // A reduction of 100 % or more would leave no wait at all, and the products below would be 0
    // or negative.
    ASSERT_LT(reduction, 100.0f);
    for (const auto& [skill, base] : data().ActiveSkillConfigData) {
        for (int level = 1; level <= base.MaxLevel; ++level) {
            const ActiveSkillConfig c = data().GetActiveSkillConfig(skill, level);
            // What is left at the largest bonus: a cooldown of 1.2 s under a reduction of 50 gives
            // 1.2 x 50 / 100 = 0.6 s. A skill whose cooldown is 0 activates once and starts no
            // loop, so no level may get near that.
            EXPECT_GT(c.BaseCooldown * (100.0f - reduction) / 100.0f, 0.1f)
                << Code(skill) << " level " << level;
            // Level texts can also take projectiles away, so the count is checked at each level
            // and not just in the base record.
            EXPECT_GE(c.BaseBulletNumb, 0) << Code(skill);
        }
    }
    for (const auto& [skill, c] : data().EvoleSkillConfigData) {
        EXPECT_GT(c.BaseCooldown * (100.0f - reduction) / 100.0f, 0.1f) << Code(skill);
    }
}

TEST_F(ShippedSkills, EveryEvolutionNeedsAMaxedWeaponAndAnExistingPartner) {
    for (const auto& [evole, condition] : data().EvoleConditionData) {
        const std::string name = Code(evole);
        // Each evolution comes from the weapon its code is named after.
        const std::optional<EActiveSkill> weapon = Utils::ParseEnum<EActiveSkill>(condition.keyCondition1);
        // The first condition must be an active skill. The second may be a passive, so it is
        // checked through its maximum level instead.
        ASSERT_TRUE(weapon.has_value()) << name;
        // Equality, because the weapon has to be at its top level, neither below it nor at one it
        // can't reach.
        EXPECT_EQ(condition.valueCondition1, data().GetMaxLevel(condition.keyCondition1)) << name;
        const int partnerMax = data().GetMaxLevel(condition.keyCondition2);
        // GetMaxLevel gives 0 for an unknown code. Together with the next check, which wants at
        // least 1, this also proves that the partner exists.
        EXPECT_GE(partnerMax, condition.valueCondition2) << name << " partner " << condition.keyCondition2;
        EXPECT_GE(condition.valueCondition2, 1) << name;
        // The drones' evolution joins two active skills, so neither the naming rule nor the list
        // of passive partners applies to it. It is checked by itself after the loop.
        if (evole != EEvoleSkill::Drone_Support_Evole) {
            EXPECT_EQ(name, condition.keyCondition1 + "_Evole");
            // A passive partner is listed in DicEvole, so the offers and the card can point at it.
            const std::vector<std::string>* actives = data().DicEvole.Find(condition.keyCondition2);
            ASSERT_NE(actives, nullptr) << name << " partner " << condition.keyCondition2;
            EXPECT_NE(std::find(actives->begin(), actives->end(), condition.keyCondition1), actives->end())
                << name;
        }
    }
    const Data::EvoleSkillCondition& drones =
        *data().EvoleConditionData.Find(EEvoleSkill::Drone_Support_Evole);
    // Compared as sets, so either drone may stand first in the condition.
    EXPECT_EQ(std::set<std::string>({drones.keyCondition1, drones.keyCondition2}),
              std::set<std::string>({"Drone_Type_A_Support", "Drone_Type_B_Support"}));
    // A passive that is nobody's partner would not belong in DicEvole, and Revival goes away once used.
    for (const auto& [passive, actives] : data().DicEvole) {
        EXPECT_NE(passive, "Revival");
        EXPECT_FALSE(actives.empty()) << passive;
    }
}

TEST_F(ShippedSkills, AnEvolutionOutdoesItsMaxedWeaponInEveryNumberItUses) {
    for (const auto& [evole, condition] : data().EvoleConditionData) {
        const ActiveSkillConfig e = data().GetEvoleSkillConfig(evole);
        // Dereferenced without a check: this relies on the first condition naming an active skill,
        // which the test before this one asserts.
        const EActiveSkill weapon = *Utils::ParseEnum<EActiveSkill>(condition.keyCondition1);
        // The weapon is taken at its top level with all its texts applied, since that is what the
        // player gives up for the evolution.
        const ActiveSkillConfig maxed = data().GetActiveSkillConfig(weapon, data().GetMaxLevel(Code(weapon)));
        const std::string name = Code(evole);
        if (maxed.BaseDamage > 0.0f) {
            // At least a quarter more: a maxed weapon with 100 damage calls for 125.
            EXPECT_GE(e.BaseDamage, maxed.BaseDamage * 1.25f) << name;
        } else {
            EXPECT_GT(e.BaseDuration, maxed.BaseDuration) << name;  // the shield lasts longer instead
        }
        EXPECT_GE(e.BaseBulletNumb, maxed.BaseBulletNumb) << name;
        // The comparison turns round here, as a lower cooldown is the better one. Equal values
        // pass in this and the other checks without a factor.
        EXPECT_LE(e.BaseCooldown, maxed.BaseCooldown) << name;
        EXPECT_GE(e.BaseHitPerSec, maxed.BaseHitPerSec) << name;
        EXPECT_GE(e.BaseHitEffect, maxed.BaseHitEffect) << name;
        EXPECT_GE(e.BaseAreaScale, maxed.BaseAreaScale) << name;
    }
}

TEST_F(ShippedSkills, OnlySupportDevicesDropForPlayersWhoLackThem) {
    // Each vehicle's gun comes with the vehicle; devices and passives are offered to everyone.
    const std::set<EActiveSkill> guns = {EActiveSkill::Machine_Gun,  EActiveSkill::Rocket_Gun,
                                         EActiveSkill::Short_Gun,    EActiveSkill::Cannon_Gun,
                                         EActiveSkill::Lazer_Gun,    EActiveSkill::Flame_Gun,
                                         EActiveSkill::Blade_Saw_Gun};
    for (const auto& [skill, c] : data().ActiveSkillConfigData) {
        // Equality works both ways: a gun marked as free fails, and so does a device that is not.
        EXPECT_EQ(c.IsFreeToDrop, !guns.contains(skill)) << Code(skill);
        EXPECT_GT(c.Priority, 0) << Code(skill);
    }
    for (const auto& [skill, c] : data().PassiveSkillData) EXPECT_GT(c.Priority, 0) << Code(skill);
    EXPECT_EQ(data().PassiveSkillData.Find(EPassiveSkill::Revival)->MaxLevel, 1);
}

TEST_F(ShippedSkills, ControllerSettingsNameRealSkills) {
    const Data::SkillControllerConfig& controller = content->controller;
    EXPECT_FALSE(controller.skillTut.empty());
    // An unknown code has the maximum level 0, so anything above 0 means that the code names a
    // skill in the table.
    for (const std::string& code : controller.skillTut) EXPECT_GT(data().GetMaxLevel(code), 0) << code;
    EXPECT_NE(static_cast<int>(controller.skillVip), 0);
}

// ---- Lookups, on a small table built in code ----

DataSkill SmallTable() {
    // Holds one weapon, its evolution and one passive. Rocket_Gun is left out on purpose for the
    // lookups that must find nothing.
    DataSkill data;
    ActiveSkillConfig gun;
    gun.BaseBulletNumb = 3;
    gun.BaseCooldown = 1.2f;
    gun.BaseDamage = 50.0f;
    gun.MaxLevel = 5;
    data.ActiveSkillConfigData.Set(EActiveSkill::Machine_Gun, gun);
    // Each text tries one rule. The 1000 damage under key 1 must be ignored, 1.9 projectiles count
    // as 1, "0,3" with a comma reads as 0.3, and -1 takes a projectile away.
    data.ActiveSkillLevelUpConfig.Set(EActiveSkill::Machine_Gun,
                                      {{1, "{Increase_Damage:1000}"},
                                       {2, "{Reduce_Cooldown:0.3}{Add_Projectile:1.9}"},
                                       {3, "{Reduce_Cooldown:0,3}{Increase_Luck:5}{Increase_Damage:5}"},
                                       {4, "{Reduce_Cooldown:0.3}{Add_Projectile:-1}"},
                                       {5, "{Reduce_Cooldown:0.3}"}});
    ActiveSkillConfig evolved = gun;
    evolved.BaseDamage = 200.0f;
    evolved.MaxLevel = 1;
    data.EvoleSkillConfigData.Set(EEvoleSkill::Machine_Gun_Evole, evolved);
    // The second number is the maximum level, which GetMaxLevel is asked for below.
    data.PassiveSkillData.Set(EPassiveSkill::Luck_Increase, {5.0f, 4, 10});
    return data;
}

TEST(DataSkillLookups, LevelsApplyTheirTextsInOrder) {
    const DataSkill data = SmallTable();
    struct Case {
        int level;
        float cooldown;
        int bullets;
        float damage;
    };
    // Level 1 is the base record whatever is stored under key 1.
    const Case cases[] = {{1, 1.2f, 3, 50.0f},
                          {2, 0.9f, 4, 50.0f},
                          {3, 0.6f, 4, 55.0f},
                          {4, 0.3f, 3, 55.0f},
                          {5, 0.0f, 3, 55.0f}};
    for (const Case& c : cases) {
        // The lookup starts from the base record and applies the texts from level 2 up to the one
        // asked for. Level 3 gives 1.2 - 0.3 - 0.3 = 0.6 s, 3 + 1 = 4 bullets and 50 + 5 = 55
        // damage.
        const ActiveSkillConfig config = data.GetActiveSkillConfig(EActiveSkill::Machine_Gun, c.level);
        // Repeated subtraction of 0.3 leaves a rounding error. At level 5, where 0 is expected,
        // EXPECT_FLOAT_EQ would reject even a tiny remainder, hence the fixed tolerance.
        EXPECT_NEAR(config.BaseCooldown, c.cooldown, 1e-5f) << "level " << c.level;
        EXPECT_EQ(config.BaseBulletNumb, c.bullets) << "level " << c.level;
        EXPECT_FLOAT_EQ(config.BaseDamage, c.damage) << "level " << c.level;
    }
    // The stored record is never changed by a lookup.
    EXPECT_FLOAT_EQ(data.ActiveSkillConfigData.Find(EActiveSkill::Machine_Gun)->BaseCooldown, 1.2f);
    EXPECT_FLOAT_EQ(data.GetEvoleSkillConfig(EEvoleSkill::Machine_Gun_Evole).BaseDamage, 200.0f);
    // A skill without a record gives a default one and no failure, whatever level is asked for.
    EXPECT_EQ(data.GetActiveSkillConfig(EActiveSkill::Rocket_Gun, 3), ActiveSkillConfig{});
}

TEST(DataSkillLookups, NextLevelEffectsAndMaximumLevels) {
    const DataSkill data = SmallTable();
    // The names come back in the order of the text, not sorted and without their values.
    EXPECT_EQ(data.GetLevelUpEffect(EActiveSkill::Machine_Gun, 3),
              (std::vector<std::string>{"Reduce_Cooldown", "Increase_Luck", "Increase_Damage"}));
    // A level past the last text and a skill without texts both give an empty list.
    EXPECT_TRUE(data.GetLevelUpEffect(EActiveSkill::Machine_Gun, 6).empty());
    EXPECT_TRUE(data.GetLevelUpEffect(EActiveSkill::Rocket_Gun, 2).empty());

    EXPECT_EQ(data.GetMaxLevel("Machine_Gun"), 5);
    EXPECT_EQ(data.GetMaxLevel("Luck_Increase"), 4);
    EXPECT_EQ(data.GetMaxLevel("Machine_Gun_Evole"), 1);
    // The match is exact, so the lower-case spelling finds nothing. The chests are no skills, and
    // Rocket_Gun is a real code that this table has no record for.
    for (const char* other : {"Coin_Chest", "Hp_Chest", "machine_gun", "Rocket_Gun", ""}) {
        EXPECT_EQ(data.GetMaxLevel(other), 0) << other;
    }
}

// ---- Faults in the file ----

nlohmann::json ShippedDocument() {
    std::ifstream in(Engine::DefaultContentDir() / "skills.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Turns the document back into text and puts it through the parser and both readers, so a fault
// takes the same way as one in a file. The records read are dropped, as only the report counts.
std::string ReadBroken(const nlohmann::json& doc) {
    ContentErrors errors;
    // The text comes from memory; the path given here is the name that the messages carry.
    const Engine::ContentFile file = Engine::ContentFile::Parse(doc.dump(), "content/skills.json", errors);
    (void)DataSkill::Read(file.Root());
    (void)Data::SkillControllerConfig::Read(file.Root());
    return errors.Report();
}

TEST(DataSkillFaults, EachFaultNamesFilePathAndExpectation) {
    struct Case {
        // A JSON pointer to the place to change, with array positions counted from 0. The last
        // part may be a new key: LevelUp/two adds a member.
        const char* pointer;
        nlohmann::json value;  // null removes the value
        // A piece of the report, not all of it, so a text may stop in the middle of a list of
        // names, as the first one does.
        const char* error;
    };
    // A nullptr turns into a JSON null and so asks for removal. A braced list of pairs that begin
    // with a string, as in the DicSkillRate case, becomes a JSON object.
    const Case cases[] = {
        {"/ActiveSkillConfigData/0/Skill", "Lightning",
         "content/skills.json: ActiveSkillConfigData[0].Skill: expected a name of EActiveSkill "
         "(Lightning_Support, "},
        {"/ActiveSkillConfigData/0/Skill", "Machine_Gun_Evole",
         "content/skills.json: ActiveSkillConfigData[0].Skill: expected a name of EActiveSkill ("},
        {"/ActiveSkillConfigData/1/Skill", "Lightning_Support",
         "content/skills.json: ActiveSkillConfigData[1].Skill: expected each active skill once, found "
         "Lightning_Support "
         "again"},
        {"/ActiveSkillConfigData/1/Skill", nullptr,
         "content/skills.json: ActiveSkillConfigData: expected an entry for Machine_Gun"},
        {"/ActiveSkillConfigData/1/BaseCooldown", -1,
         "content/skills.json: ActiveSkillConfigData[1].BaseCooldown: "
         "expected a number from 0 to 3600, found -1"},
        {"/ActiveSkillConfigData/1/BaseBulletNumb", 2.5,
         "content/skills.json: ActiveSkillConfigData[1].BaseBulletNumb: expected a whole number"},
        {"/ActiveSkillConfigData/1/IsFreeToDrop", nullptr,
         "content/skills.json: ActiveSkillConfigData[1].IsFreeToDrop: expected true or false"},
        {"/ActiveSkillConfigData/1/LevelUp/3", "{Increase_Damage:1}{Increase_Damage:2}",
         "content/skills.json: ActiveSkillConfigData[1].LevelUp.3: expected an upgrade text of "
         "{Effect:value} entries: "
         "Increase_Damage is named twice"},
        {"/ActiveSkillConfigData/1/LevelUp/3", "{Increase_Damage:lots}",
         "content/skills.json: ActiveSkillConfigData[1].LevelUp.3: expected an upgrade text of "
         "{Effect:value} entries: "
         "value \"lots\" of Increase_Damage is not a number"},
        {"/ActiveSkillConfigData/1/LevelUp/3", 20,
         "content/skills.json: ActiveSkillConfigData[1].LevelUp.3: expected an upgrade text"},
        {"/ActiveSkillConfigData/1/LevelUp/5", nullptr,
         "content/skills.json: ActiveSkillConfigData[1].LevelUp: expected an upgrade text for level 5"},
        {"/ActiveSkillConfigData/1/LevelUp/two", "{Increase_Damage:1}",
         "content/skills.json: ActiveSkillConfigData[1].LevelUp.two: expected a level number from 1 as the "
         "key"},
        {"/ActiveSkillConfigData/1/LevelUp", nullptr,
         "content/skills.json: ActiveSkillConfigData[1].LevelUp: expected an object of upgrade texts by "
         "level"},
        {"/EvoleSkillConfigData/0/Skill", "Lightning_Support",
         "content/skills.json: EvoleSkillConfigData[0].Skill: expected a name of EEvoleSkill ("},
        {"/EvoleSkillConfigData/1/Skill", "Lightning_Support_Evole",
         "content/skills.json: EvoleSkillConfigData[1].Skill: expected each evolution once"},
        {"/EvoleSkillConfigData/0/Condition", nullptr,
         "content/skills.json: EvoleSkillConfigData[0].Condition: expected an object"},
        {"/EvoleSkillConfigData/0/Condition/keyCondition2", "Luck",
         "content/skills.json: EvoleSkillConfigData[0].Condition.keyCondition2: expected the code of an "
         "active or "
         "passive skill, found \"Luck\""},
        {"/EvoleSkillConfigData/0/Condition/keyCondition2", "Machine_Gun_Evole",
         "content/skills.json: EvoleSkillConfigData[0].Condition.keyCondition2: expected the code of an "
         "active or "
         "passive skill"},
        {"/EvoleSkillConfigData/0/Condition/keyCondition2", "Lightning_Support",
         "content/skills.json: EvoleSkillConfigData[0].Condition.keyCondition2: expected a code other than "
         "keyCondition1"},
        {"/EvoleSkillConfigData/0/Condition/valueCondition1", 6,
         "content/skills.json: EvoleSkillConfigData[0].Condition.valueCondition1: expected a level that "
         "Lightning_Support can reach (at most 5), found 6"},
        {"/EvoleSkillConfigData/0/Condition/valueCondition2", 0,
         "content/skills.json: EvoleSkillConfigData[0].Condition.valueCondition2: expected a whole number "
         "from 1"},
        {"/PassiveSkillData/2/MaxLevel", 0,
         "content/skills.json: PassiveSkillData[2].MaxLevel: expected a whole number"},
        {"/PassiveSkillData/16", nullptr,
         "content/skills.json: PassiveSkillData: expected an entry for Revival"},
        {"/PassiveSkillData/3", 7, "content/skills.json: PassiveSkillData[3]: expected an object"},
        {"/DicEvole/0/Passive", "Machine_Gun",
         "content/skills.json: DicEvole[0].Passive: expected a name of EPassiveSkill ("},
        {"/DicEvole/0/Actives/0", "Cooldown_Increase",
         "content/skills.json: DicEvole[0].Actives[0]: expected the code of an active skill, found "
         "\"Cooldown_Increase\""},
        {"/DicSkillRate/0",
         {{"Code", "Machine_Gun"}, {"Rate", "high"}},
         "content/skills.json: DicSkillRate[0].Rate: expected a number"},
        {"/SkillController/skillTut/0", "Machine_Gunn",
         "content/skills.json: SkillController.skillTut[0]: expected a skill code, found \"Machine_Gunn\""},
        {"/SkillController/skillVip/0", "Machine_Gun_Evole",
         "content/skills.json: SkillController.skillVip[0]: expected the code of an active or passive skill, "
         "found "
         "\"Machine_Gun_Evole\""},
        {"/SkillController", nullptr, "content/skills.json: SkillController: expected an object"},
        {"/ActiveSkillConfigData", nullptr, "content/skills.json: ActiveSkillConfigData: expected an array"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = ShippedDocument();
        const nlohmann::json::json_pointer at(c.pointer);
        // Null is the sign for removal, so no case can put a null into the document as a value.
        if (c.value.is_null()) {
            // Removal goes through the parent, by position in an array and by key in an object.
            // For /PassiveSkillData/16 the parent is the array and the last part, "16", becomes
            // begin() + 16.
            doc[at.parent_pointer()].erase(doc[at.parent_pointer()].is_array()
                                               ? doc[at.parent_pointer()].begin() + std::stoi(at.back())
                                               : doc[at.parent_pointer()].find(at.back()));
        } else {
            // Assigning through the pointer replaces a value that is there and adds an object
            // member that is not.
            doc[at] = c.value;
        }
        const std::string report = ReadBroken(doc);
        // A search, because one change can bring several messages: an entry that loses its Skill
        // also leaves that skill without an entry.
        EXPECT_NE(report.find(c.error), std::string::npos)
            << c.pointer << ": expected\n  " << c.error << "\nin\n"
            << report;
    }
}

TEST(DataSkillFaults, ShippedDocumentReadsCleanThroughTheFaultHarness) {
    // The control for the cases above: the unchanged document gives no message, so whatever they
    // report comes from their change.
    EXPECT_EQ(ReadBroken(ShippedDocument()), "");
}

TEST(DataSkillFaults, MissingFileAndNonObjectRootAreReported) {
    ContentErrors missing;
    (void)Data::SkillContent::Load(std::filesystem::path("/nonexistent-content-dir"), missing);
    // The missing file is one error; the values that could not be read must not add errors of
    // their own.
    ASSERT_EQ(missing.Count(), 1u);
    EXPECT_EQ(missing.All()[0].file, "content/skills.json");

    ContentErrors notObject;
    // Valid JSON, so the parser accepts it, and it is the reader that objects to an array at the
    // root. The complete report is compared, so the sections missing from it must not be reported
    // as well.
    const Engine::ContentFile file = Engine::ContentFile::Parse("[1, 2]", "content/skills.json", notObject);
    (void)DataSkill::Read(file.Root());
    EXPECT_EQ(notObject.Report(), "content/skills.json: (root): expected an object\n");
}

}  // namespace
