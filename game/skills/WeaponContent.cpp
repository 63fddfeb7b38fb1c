/*
 * Keeps the parsed weapons file as one shared read-only document and hands out nodes over its
 * lists. Load leaves doc null when the file could not be read, and the list accessors then return
 * empty nodes. The nodes they build otherwise carry the file's label and the caller's error list.
 */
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

Engine::JsonNode WeaponContent::Effects(Engine::ContentErrors& errors) const {
    if (!doc) return {};
    return Engine::JsonNode(doc.get(), Label, "", &errors).Array("effects", false);
}

std::vector<std::string> WeaponContent::SpriteFrames(const Engine::JsonNode& record) {
    const std::string sprite = record.String("Sprite");
    const int frames = record.Int("Frames", 0, false, 0, 64);
    // Without a frame count the sprite name stands alone, and an empty name gives an empty list.
    // "saw" with Frames 3 gives saw_0, saw_1 and saw_2.
    if (frames <= 0) return sprite.empty() ? std::vector<std::string>{} : std::vector<std::string>{sprite};
    std::vector<std::string> ids;
    for (int i = 0; i < frames; ++i) ids.push_back(sprite + "_" + std::to_string(i));
    return ids;
}

WeaponContent WeaponContent::Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors) {
    WeaponContent content;
    const Engine::ContentFile file = Engine::ContentFile::Load(contentDir / "weapons.json", Label, errors);
    // The JSON is copied because file is local to Load, while doc must live on with the content
    // and its copies.
    if (file.Ok()) content.doc = std::make_shared<const nlohmann::json>(*file.Root().Raw());
    return content;
}

}  // namespace Data
