#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/OrderedMap.h"
#include "game/common/Enums.h"
#include "game/skills/ActiveSkillConfig.h"
#include "game/skills/EvoleSkillCondition.h"
#include "game/skills/PassiveSkillConfig.h"
#include "game/skills/SkillUpgradeText.h"

namespace Engine {
class JsonNode;
}  // namespace Engine

namespace Data {

// All tuning of the skills, read once from skills.json and never written during play. Every map keeps the
// order in which the file lists its entries; the offers walk them in that order.
struct DataSkill {
    // When each evolution becomes available (same keys and order as EvoleSkillConfigData).
    Utils::OrderedMap<EEvoleSkill, EvoleSkillCondition> EvoleConditionData;
    // Level-1 numbers, maximum level, offer weight and free drop of every active skill.
    Utils::OrderedMap<EActiveSkill, ActiveSkillConfig> ActiveSkillConfigData;
    // Numbers of every evolution that exists; evolutions have no level-up texts and stay at level 1.
    Utils::OrderedMap<EEvoleSkill, ActiveSkillConfig> EvoleSkillConfigData;
    // Upgrade text of each level from 2 to the maximum, by active skill.
    Utils::OrderedMap<EActiveSkill, std::map<int, std::string>> ActiveSkillLevelUpConfig;
    // Per-level value, maximum level and offer weight of every passive.
    Utils::OrderedMap<EPassiveSkill, PassiveSkillConfig> PassiveSkillData;
    // Kept with the data; nothing reads it.
    Utils::OrderedMap<std::string, float> DicSkillRate;
    // Passive code -> the active codes whose evolution it completes.
    Utils::OrderedMap<std::string, std::vector<std::string>> DicEvole;

    // ---- Lookups ----

    // Numbers of `skill` at `level`: a copy of its level-1 record with the texts of levels 2 .. level applied
    // in order (level 1 applies no text). A default record when the skill has no entry.
    ActiveSkillConfig GetActiveSkillConfig(EActiveSkill skill, int level) const;
    // Numbers of an evolution (a copy; no text applies). A default record when it has no entry.
    ActiveSkillConfig GetEvoleSkillConfig(EEvoleSkill skill) const;
    // The upgrade text of `level` of `skill`, read; empty when there is none.
    SkillUpgradeText GetLevelUpText(EActiveSkill skill, int level) const;
    // The keys of that text in the text's order: what the choice card lists for that level.
    std::vector<std::string> GetLevelUpEffect(EActiveSkill skill, int level) const;
    // MaxLevel of an active code, else of a passive code, else of an evolved code; 0 for any other text.
    int GetMaxLevel(std::string_view code) const;

    // Reads the skill tables of skills.json; every fault goes to the node's error list with its path.
    static DataSkill Read(const Engine::JsonNode& root);
};

}  // namespace Data
