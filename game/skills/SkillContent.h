#pragma once

#include <filesystem>

#include "game/skills/DataSkill.h"
#include "game/skills/SkillControllerConfig.h"

namespace Engine {
class ContentErrors;
}  // namespace Engine

namespace Data {

// Everything skills.json holds: the skill data and the skill controller's own settings.
struct SkillContent {
    DataSkill dataSkill;
    SkillControllerConfig controller;

    // Reads `skills.json` of a content folder; every fault is appended to `errors`.
    static SkillContent Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors);
};

}  // namespace Data
