#include "game/ui/UIText.h"

#include "engine/core/World.h"

namespace UI {

const Engine::Localization* Texts(Engine::World& world) {
    return world.GetService<Engine::Localization>();
}

std::string GetTranslation(Engine::World& world, std::string_view key) {
    const Engine::Localization* table = Texts(world);
    return table ? table->Get(key) : std::string(key);
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string SkillIconSprite(std::string_view path) {
    if (path.empty()) return {};
    size_t slash = path.find_last_of('/');
    std::string_view code = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string out = "icon_skill_";
    for (char c : code) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

}  // namespace UI
