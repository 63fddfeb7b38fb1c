#pragma once

#include <string>
#include <vector>

#include "game/skills/EskillFlags.h"

namespace Engine {
class JsonNode;
}  // namespace Engine

namespace Data {

// What the scene sets on the skill controller besides the skill data: the featured skills of the smart
// offer and the fixed list of the tutorial offer (also used early in zone 1).
struct SkillControllerConfig {
    Manager::EskillFlags skillVip{};
    std::vector<std::string> skillTut;

    // Reads the "SkillController" object of skills.json: "skillVip" lists flag names (skill codes) that are
    // joined into one mask, "skillTut" lists skill codes.
    static SkillControllerConfig Read(const Engine::JsonNode& root);
};

}  // namespace Data
