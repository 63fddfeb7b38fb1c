/*
 * Finds display texts in the world's localization table, falling back to the key without a table,
 * and upper-cases titles.
 */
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
    // Bytes outside a to z, including those of multi-byte UTF-8 characters, stay unchanged.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace UI
