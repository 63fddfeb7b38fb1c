#include "game/skills/WeaponContent.h"

namespace Data {

namespace {
constexpr const char* Label = "content/weapons.json";
}

Engine::JsonNode WeaponContent::Skills(Engine::ContentErrors& errors) const {
    if (!doc) return {};
    return Engine::JsonNode(doc.get(), Label, "", &errors).Array("skills");
}

Engine::JsonNode WeaponContent::Bullets(Engine::ContentErrors& errors) const {
    if (!doc) return {};
    return Engine::JsonNode(doc.get(), Label, "", &errors).Array("bullets");
}

WeaponContent WeaponContent::Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors) {
    WeaponContent content;
    const Engine::ContentFile file = Engine::ContentFile::Load(contentDir / "weapons.json", Label, errors);
    if (file.Ok()) content.doc = std::make_shared<const nlohmann::json>(*file.Root().Raw());
    return content;
}

}  // namespace Data
