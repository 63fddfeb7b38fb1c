/*
 * Turns the skill JSON into the tables of DataSkill and answers lookups on them. Read fills one
 * table after another; a reader records a fault at the node concerned and goes on with the next
 * entry, so a single pass can report many faults and the tables hold what was usable. Level texts
 * are checked while reading but stored as plain strings, and are parsed again on each lookup. The
 * lookups report no faults: a skill or level without an entry gives defaults, an empty text or 0.
 */
#include "game/skills/DataSkill.h"

#include <charconv>
#include <optional>

#include "engine/content/ContentReader.h"
#include "game/common/EnumsContent.h"

namespace Data {
namespace {

using Engine::JsonNode;

// Upper bounds handed to the reader along with the values, so that a slip in the content shows up
// as a fault at its key. The limit for seconds is one hour.
constexpr int kMaxLevelLimit = 100;
constexpr int kMaxCount = 1000;
constexpr float kMaxSeconds = 3600.0f;
constexpr float kMaxNumber = 1e6f;

// Taken before and after a read, the count tells whether that read recorded a fault. A node
// without an error list gives 0 both times, so its reads pass as good.
std::size_t ErrorCount(const JsonNode& node) {
    return node.Errors() ? node.Errors()->Count() : 0;
}

template <class E>
std::string Name(E value) {
    return std::string(Utils::EnumName(value));
}

// The skill named by entry.Skill; nothing (with the fault recorded) when it is missing or unknown.
template <class E>
std::optional<E> ReadSkill(const JsonNode& entry, std::string_view typeName) {
    // E{} is a value like any other and may be a real skill, so a failed read is told by the error
    // count and not by the result.
    const std::size_t before = ErrorCount(entry);
    const E skill = Utils::ReadEnum(entry, "Skill", E{}, typeName);
    if (ErrorCount(entry) != before) return std::nullopt;
    return skill;
}

ActiveSkillConfig ReadConfig(const JsonNode& node) {
    ActiveSkillConfig c;
    c.BaseBulletNumb = node.Int("BaseBulletNumb", c.BaseBulletNumb, true, 0, kMaxCount);
    c.BaseCooldown = node.Float("BaseCooldown", c.BaseCooldown, true, 0.0f, kMaxSeconds);
    c.BaseDamage = node.Float("BaseDamage", c.BaseDamage, true, 0.0f, kMaxNumber);
    c.BaseBulletSpeed = node.Float("BaseBulletSpeed", c.BaseBulletSpeed, true, 0.0f, kMaxNumber);
    c.BaseAreaScale = node.Float("BaseAreaScale", c.BaseAreaScale, true, 0.0f, 1000.0f);
    c.BaseDuration = node.Float("BaseDuration", c.BaseDuration, true, 0.0f, kMaxSeconds);
    c.BaseHitPerSec = node.Float("BaseHitPerSec", c.BaseHitPerSec, true, 0.0f, 1000.0f);
    c.BaseHitEffect = node.Int("BaseHitEffect", c.BaseHitEffect, true, 0, kMaxCount);
    // The one number of the record whose range goes below zero.
    c.PushBackForce = node.Float("PushBackForce", c.PushBackForce, true, -1000.0f, 1000.0f);
    c.MaxLevel = node.Int("MaxLevel", c.MaxLevel, true, 1, kMaxLevelLimit);
    c.Priority = node.Int("Priority", c.Priority, true, 0, kMaxCount);
    c.IsFreeToDrop = node.Bool("IsFreeToDrop", c.IsFreeToDrop, true);
    return c;
}

// The whole key has to be a number from 1: "2" gives 2, while "", "2a", "+2", " 2", "0" and a
// number too large for an int give nothing. "02" is also read as 2, so it shares the slot of "2"
// and the later of the two stays.
std::optional<int> ParseLevelKey(const std::string& key) {
    int level = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), level);
    if (ec != std::errc() || end != key.data() + key.size() || level < 1) return std::nullopt;
    return level;
}

// entry.LevelUp: {"2": "{...}", "3": "{...}", ...}, one text for every level from 2 to MaxLevel.
std::map<int, std::string> ReadLevelUp(const JsonNode& entry, int maxLevel) {
    std::map<int, std::string> texts;
    const JsonNode levels = entry["LevelUp"];
    if (!levels.Exists()) {
        // A skill that ends at level 1 has no upgrades to describe and may leave LevelUp out.
        if (maxLevel > 1) {
            levels.Error("expected an object of upgrade texts by level (\"2\" to \"" +
                         std::to_string(maxLevel) + "\")");
        }
        return texts;
    }
    if (!levels.IsObject()) {
        levels.Error("expected an object of upgrade texts by level");
        return texts;
    }
    levels.ForEachMember([&](const std::string& key, const JsonNode& node) {
        const std::optional<int> level = ParseLevelKey(key);
        if (!level) {
            node.Error("expected a level number from 1 as the key, found \"" + key + "\"");
            return;
        }
        if (!node.IsString()) {
            node.Error("expected an upgrade text such as \"{Increase_Damage:20}\"");
            return;
        }
        const std::string text = node.AsString();
        const SkillUpgradeText parsed = SkillUpgradeText::Parse(text);
        for (const std::string& fault : parsed.errors) {
            node.Error("expected an upgrade text of {Effect:value} entries: " + fault);
        }
        // A text with faults is stored all the same. Its level then counts as present and is not
        // reported a second time as missing below.
        texts[*level] = text;
    });
    // Only gaps are looked for. With a MaxLevel of 4 and texts for "2" and "3" there is one fault,
    // for level 4; a text for level 1 or beyond the maximum is kept without a fault.
    for (int level = 2; level <= maxLevel; ++level) {
        if (!texts.contains(level))
            levels.Error("expected an upgrade text for level " + std::to_string(level));
    }
    return texts;
}

void ReadActives(const JsonNode& root, DataSkill& data) {
    const JsonNode list = root.Array("ActiveSkillConfigData");
    list.ForEach([&](const JsonNode& entry) {
        if (!entry.IsObject()) {
            entry.Error("expected an object");
            return;
        }
        const std::optional<EActiveSkill> skill = ReadSkill<EActiveSkill>(entry, "EActiveSkill");
        const ActiveSkillConfig config = ReadConfig(entry);
        std::map<int, std::string> levels = ReadLevelUp(entry, config.MaxLevel);
        // The return waits until the numbers and texts have been read, so that their faults are
        // reported even when the skill's name is wrong.
        if (!skill) return;
        // The first entry of a skill stays, and a later one is reported and dropped.
        if (data.ActiveSkillConfigData.Contains(*skill)) {
            entry.ErrorAt("Skill", "expected each active skill once, found " + Name(*skill) + " again");
            return;
        }
        // Both tables are filled together, so a skill with a record also has its map of level
        // texts, which may be empty.
        data.ActiveSkillConfigData.Set(*skill, config);
        data.ActiveSkillLevelUpConfig.Set(*skill, std::move(levels));
    });
    // Without an array there are no entries to compare, and the loop would add one more fault for
    // each skill of the enum.
    if (!list.IsArray()) return;
    for (EActiveSkill skill : Utils::EnumValues<EActiveSkill>()) {
        if (!data.ActiveSkillConfigData.Contains(skill)) list.Error("expected an entry for " + Name(skill));
    }
}

void ReadPassives(const JsonNode& root, DataSkill& data) {
    const JsonNode list = root.Array("PassiveSkillData");
    list.ForEach([&](const JsonNode& entry) {
        if (!entry.IsObject()) {
            entry.Error("expected an object");
            return;
        }
        const std::optional<EPassiveSkill> skill = ReadSkill<EPassiveSkill>(entry, "EPassiveSkill");
        PassiveSkillConfig config;
        config.ValuePerLevel = entry.Float("ValuePerLevel", config.ValuePerLevel, true, 0.0f, kMaxNumber);
        config.MaxLevel = entry.Int("MaxLevel", config.MaxLevel, true, 1, kMaxLevelLimit);
        config.Priority = entry.Int("Priority", config.Priority, true, 0, kMaxCount);
        // As with the active skills, the numbers are read first so that their faults are not lost
        // behind a wrong name.
        if (!skill) return;
        if (data.PassiveSkillData.Contains(*skill)) {
            entry.ErrorAt("Skill", "expected each passive skill once, found " + Name(*skill) + " again");
            return;
        }
        data.PassiveSkillData.Set(*skill, config);
    });
    if (!list.IsArray()) return;
    for (EPassiveSkill skill : Utils::EnumValues<EPassiveSkill>()) {
        if (!data.PassiveSkillData.Contains(skill)) list.Error("expected an entry for " + Name(skill));
    }
}

// One code of an evolution's condition: an active or passive skill held at `level` or above, which its
// maximum level must allow.
void CheckConditionCode(const JsonNode& condition, std::string_view codeKey, std::string_view levelKey,
                        const std::string& code, int level, const DataSkill& data) {
    // The code of an evolution is not accepted, so one evolution cannot be the condition of
    // another.
    const bool active = Utils::ParseEnum<EActiveSkill>(code).has_value();
    const bool passive = Utils::ParseEnum<EPassiveSkill>(code).has_value();
    if (!active && !passive) {
        condition.ErrorAt(codeKey, "expected the code of an active or passive skill, found \"" + code + "\"");
        return;
    }
    const int maxLevel = data.GetMaxLevel(code);
    // A maximum of 0 means that the skill has no entry of its own, which leaves nothing to compare
    // with. With a maximum of 5, a condition of level 5 passes and one of level 6 is a fault, as
    // the evolution could not be reached.
    if (maxLevel > 0 && level > maxLevel) {
        condition.ErrorAt(levelKey, "expected a level that " + code + " can reach (at most " +
                                        std::to_string(maxLevel) + "), found " + std::to_string(level));
    }
}

// Unlike the active and passive skills, the evolutions need not be complete: one without an entry
// is not reported, and GetEvoleSkillConfig then returns the defaults.
void ReadEvolutions(const JsonNode& root, DataSkill& data) {
    const JsonNode list = root.Array("EvoleSkillConfigData");
    list.ForEach([&](const JsonNode& entry) {
        if (!entry.IsObject()) {
            entry.Error("expected an object");
            return;
        }
        const std::optional<EEvoleSkill> skill = ReadSkill<EEvoleSkill>(entry, "EEvoleSkill");
        const ActiveSkillConfig config = ReadConfig(entry);
        const JsonNode node = entry.Object("Condition");
        EvoleSkillCondition condition;
        if (node.IsObject()) {
            condition.keyCondition1 = node.String("keyCondition1", {}, true);
            condition.valueCondition1 = node.Int("valueCondition1", 0, true, 1, kMaxLevelLimit);
            condition.keyCondition2 = node.String("keyCondition2", {}, true);
            condition.valueCondition2 = node.Int("valueCondition2", 0, true, 1, kMaxLevelLimit);
            // A code that is not a string is not looked up, which spares the list a second fault
            // about an unknown empty code.
            if (node["keyCondition1"].IsString()) {
                CheckConditionCode(node, "keyCondition1", "valueCondition1", condition.keyCondition1,
                                   condition.valueCondition1, data);
            }
            if (node["keyCondition2"].IsString()) {
                CheckConditionCode(node, "keyCondition2", "valueCondition2", condition.keyCondition2,
                                   condition.valueCondition2, data);
            }
            // Two codes that could not be read are both empty and so equal; without the first test
            // they would be reported as a repeated code.
            if (!condition.keyCondition1.empty() && condition.keyCondition1 == condition.keyCondition2) {
                node.ErrorAt("keyCondition2", "expected a code other than keyCondition1, found " +
                                                  condition.keyCondition2 + " twice");
            }
        }
        if (!skill) return;
        if (data.EvoleSkillConfigData.Contains(*skill)) {
            entry.ErrorAt("Skill", "expected each evolution once, found " + Name(*skill) + " again");
            return;
        }
        // Record and condition go in together, even when the condition has faults. Those stand in
        // the error list, which the caller has to look at.
        data.EvoleSkillConfigData.Set(*skill, config);
        data.EvoleConditionData.Set(*skill, condition);
    });
}

void ReadSkillRates(const JsonNode& root, DataSkill& data) {
    // The section may be left out. Its codes are not compared with the skill names here, only an
    // empty one is passed over.
    const JsonNode list = root.Array("DicSkillRate", false);
    list.ForEach([&](const JsonNode& entry) {
        if (!entry.IsObject()) {
            entry.Error("expected an object {\"Code\": ..., \"Rate\": ...}");
            return;
        }
        const std::string code = entry.String("Code", {}, true);
        const float rate = entry.Float("Rate", 0.0f, true, 0.0f, kMaxNumber);
        if (!code.empty()) data.DicSkillRate.Set(code, rate);
    });
}

void ReadDicEvole(const JsonNode& root, DataSkill& data) {
    const JsonNode list = root.Array("DicEvole");
    list.ForEach([&](const JsonNode& entry) {
        if (!entry.IsObject()) {
            entry.Error("expected an object {\"Passive\": ..., \"Actives\": [...]}");
            return;
        }
        // The same comparison of error counts as in ReadSkill, for the key "Passive".
        const std::size_t before = ErrorCount(entry);
        const EPassiveSkill passive = Utils::ReadEnum(entry, "Passive", EPassiveSkill{}, "EPassiveSkill");
        const bool passiveOk = ErrorCount(entry) == before;
        std::vector<std::string> actives;
        const JsonNode codes = entry.Array("Actives");
        codes.ForEach([&](const JsonNode& node) {
            const std::string code = node.AsString();
            if (!node.IsString()) return;
            if (!Utils::ParseEnum<EActiveSkill>(code)) {
                node.Error("expected the code of an active skill, found \"" + code + "\"");
                return;
            }
            // An unknown code is dropped alone, and the other codes of the entry are kept.
            actives.push_back(code);
        });
        if (!passiveOk) return;
        // The table is keyed by the passive's name and not by its enum value, so lookups have to
        // use the same name.
        const std::string key = Name(passive);
        if (data.DicEvole.Contains(key)) {
            entry.ErrorAt("Passive", "expected each passive once, found " + key + " again");
            return;
        }
        data.DicEvole.Set(key, std::move(actives));
    });
}

}  // namespace

// Level 1 or less returns the plain record; level 3 applies the text of level 2 and then that of
// level 3. The level is not held to MaxLevel, but a level without a text adds nothing. ActiveSkill
// asks for level 1 only and applies the texts itself, through its virtual AddUpgrade.
ActiveSkillConfig DataSkill::GetActiveSkillConfig(EActiveSkill skill, int level) const {
    ActiveSkillConfig config;
    const ActiveSkillConfig* base = ActiveSkillConfigData.Find(skill);
    if (base == nullptr) return config;
    base->CoppyTo(config);
    for (int l = 2; l <= level; ++l) ApplyUpgradeText(config, GetLevelUpText(skill, l));
    return config;
}

ActiveSkillConfig DataSkill::GetEvoleSkillConfig(EEvoleSkill skill) const {
    ActiveSkillConfig config;
    if (const ActiveSkillConfig* base = EvoleSkillConfigData.Find(skill)) base->CoppyTo(config);
    return config;
}

SkillUpgradeText DataSkill::GetLevelUpText(EActiveSkill skill, int level) const {
    const std::map<int, std::string>* texts = ActiveSkillLevelUpConfig.Find(skill);
    if (texts == nullptr) return {};
    const auto it = texts->find(level);
    if (it == texts->end()) return {};
    return SkillUpgradeText::Parse(it->second);
}

std::vector<std::string> DataSkill::GetLevelUpEffect(EActiveSkill skill, int level) const {
    return GetLevelUpText(skill, level).keys;
}

// The code is tried as an active skill, then as a passive, then as an evolution, and the first
// match decides. The result 0 covers both an unknown code and a known one without an entry; a
// record that was read has a maximum of at least 1, the lower bound given to the reader.
// CheckConditionCode calls this while the tables are still being filled, so it sees only what has
// been read up to then.
int DataSkill::GetMaxLevel(std::string_view code) const {
    if (const std::optional<EActiveSkill> active = Utils::ParseEnum<EActiveSkill>(code)) {
        const ActiveSkillConfig* c = ActiveSkillConfigData.Find(*active);
        return c ? c->MaxLevel : 0;
    }
    if (const std::optional<EPassiveSkill> passive = Utils::ParseEnum<EPassiveSkill>(code)) {
        const PassiveSkillConfig* c = PassiveSkillData.Find(*passive);
        return c ? c->MaxLevel : 0;
    }
    if (const std::optional<EEvoleSkill> evole = Utils::ParseEnum<EEvoleSkill>(code)) {
        const ActiveSkillConfig* c = EvoleSkillConfigData.Find(*evole);
        return c ? c->MaxLevel : 0;
    }
    return 0;
}

DataSkill DataSkill::Read(const Engine::JsonNode& root) {
    DataSkill data;
    if (!root.IsObject()) {
        root.Error("expected an object");
        // The tables stay empty, so the lookups answer with their defaults.
        return data;
    }
    ReadActives(root, data);
    ReadPassives(root, data);
    // Conditions are checked against the maximum levels read above.
    ReadEvolutions(root, data);
    // The last two sections touch no table but their own, so their place in the order is free.
    ReadSkillRates(root, data);
    ReadDicEvole(root, data);
    return data;
}

}  // namespace Data
