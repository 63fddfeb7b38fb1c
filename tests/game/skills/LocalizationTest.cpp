/*
 * Compares the English and Chinese text tables with each other and with the skill enums, so a new
 * enum value fails here until both tables have its texts. Both tables are read afresh for each
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"
#include "game/common/Constant.h"
#include "game/common/Enums.h"

namespace {

// Parsing with exceptions off turns a missing or malformed file into a discarded value, which the
// is_object checks then report.
nlohmann::json ReadTable(const char* name) {
    std::ifstream in(Engine::DefaultContentDir() / "localization" / name);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// A set ignores order and repeats, so a translation may move or reuse its placeholders: "{0} of
// {1}" matches "{1}: {0}".
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    const std::regex placeholder(R"(\{[0-9]+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it) {
        found.insert(it->str());
    }
    return found;
}

class SkillTexts : public ::testing::Test {
protected:
    nlohmann::json en = ReadTable("en.json");
    nlohmann::json zh = ReadTable("zh.json");

    // A failed ASSERT leaves only this helper, so the caller goes on and reports further missing
    // keys.
    void ExpectText(const std::string& key) const {
        for (const nlohmann::json* table : {&en, &zh}) {
            const auto it = table->find(key);
            ASSERT_NE(it, table->end()) << key << " missing in " << (table == &en ? "en" : "zh");
            ASSERT_TRUE(it->is_string()) << key;
            EXPECT_FALSE(it->get<std::string>().empty()) << key;
        }
    }
};

TEST_F(SkillTexts, BothLanguagesHaveTheSameKeysAndPlaceholders) {
    ASSERT_TRUE(en.is_object());
    ASSERT_TRUE(zh.is_object());
    for (const auto& [key, text] : en.items()) {
        // Must come before zh[key], which would insert a null entry for a missing key.
        ASSERT_TRUE(zh.contains(key)) << key << " missing in zh";
        ASSERT_TRUE(text.is_string()) << key;
        EXPECT_EQ(Placeholders(text.get<std::string>()), Placeholders(zh[key].get<std::string>())) << key;
    }
    for (const auto& [key, text] : zh.items()) EXPECT_TRUE(en.contains(key)) << key << " missing in en";
}

TEST_F(SkillTexts, EverySkillCodeHasANameAndADescription) {
    auto expectSkill = [&](std::string_view code) {
        ExpectText(std::string(code) + "_name");
        ExpectText(std::string(code) + "_desc");
    };
    for (EActiveSkill s : Utils::EnumValues<EActiveSkill>()) expectSkill(Utils::EnumName(s));
    for (EEvoleSkill s : Utils::EnumValues<EEvoleSkill>()) expectSkill(Utils::EnumName(s));
    for (EPassiveSkill s : Utils::EnumValues<EPassiveSkill>()) {
        expectSkill(Utils::EnumName(s));
        // The card shows one level's value in a passive's description.
        if (s != EPassiveSkill::Revival) {
            const std::string key = std::string(Utils::EnumName(s)) + "_desc";
            // Looking at English is enough, because the test above holds the Chinese placeholders
            // to the same set.
            EXPECT_TRUE(Placeholders(en[key].get<std::string>()).contains("{0}")) << key;
        }
    }
    for (ELevelUpEffect e : Utils::EnumValues<ELevelUpEffect>()) {
        ExpectText(std::string(Utils::EnumName(e)) + "_Upgrade_desc");
    }
    expectSkill(Utils::Constant::COIN_CHEST);
    expectSkill(Utils::Constant::HP_CHEST);
    EXPECT_TRUE(Placeholders(en["Coin_Chest_desc"].get<std::string>()).contains("{0}"));
}

}  // namespace
