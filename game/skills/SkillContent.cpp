/*
 * Loads the file once and gives its root to both readers; if it does not load, default values come
 * back, so callers must look at `errors` to tell.
 */
#include "game/skills/SkillContent.h"

#include "engine/content/ContentReader.h"

namespace Data {

SkillContent SkillContent::Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors) {
    SkillContent content;
    const Engine::ContentFile file =
        Engine::ContentFile::Load(contentDir / "skills.json", "content/skills.json", errors);
    if (!file.Ok()) return content;
    content.dataSkill = DataSkill::Read(file.Root());
    content.controller = SkillControllerConfig::Read(file.Root());
    return content;
}

}  // namespace Data
