/*
 * Reads the skill controller's section of the JSON into a mask of featured skills and a list of
 * tutorial codes, leaving out each bad entry on its own so that the rest of its list still counts.
 */
#include "game/skills/SkillControllerConfig.h"

#include <optional>

#include "engine/content/ContentReader.h"
#include "game/common/Enums.h"

namespace Data {

SkillControllerConfig SkillControllerConfig::Read(const Engine::JsonNode& root) {
    SkillControllerConfig config;
    const Engine::JsonNode node = root.Object("SkillController");
    // Without the section the caller gets the defaults, an empty mask and an empty list.
    if (!node.IsObject()) return config;
    node.Array("skillVip").ForEach([&](const Engine::JsonNode& item) {
        const std::string code = item.AsString();
        if (!item.IsString()) return;
        const std::optional<Manager::EskillFlags> flag = Manager::ParseSkillFlag(code);
        if (!flag) {
            item.Error("expected the code of an active or passive skill, found \"" + code + "\"");
            return;
        }
        // Joined by OR, so order and repeats change nothing here, whereas skillTut below keeps
        // both.
        config.skillVip |= *flag;
    });
    node.Array("skillTut").ForEach([&](const Engine::JsonNode& item) {
        const std::string code = item.AsString();
        if (!item.IsString()) return;
        if (!Utils::ParseEnum<EActiveSkill>(code) && !Utils::ParseEnum<EPassiveSkill>(code) &&
            !Utils::ParseEnum<EEvoleSkill>(code)) {
            item.Error("expected a skill code, found \"" + code + "\"");
            return;
        }
        config.skillTut.push_back(code);
    });
    return config;
}

}  // namespace Data
