#pragma once
// Display texts of the screens: terms of the localization table that the scene loads into the world, and
// the upper-case form of titles.
#include <string>
#include <string_view>

#include "engine/platform/Localization.h"

namespace Engine {
class World;
}

namespace UI {

// The world's localization table; null when the scene has not loaded one.
const Engine::Localization* Texts(Engine::World& world);

// The text of `key`, or the key itself when there is no text (or no table).
std::string GetTranslation(Engine::World& world, std::string_view key);
template <class... A>
std::string GetTranslation(Engine::World& world, std::string_view key, const A&... args) {
    return Engine::FormatText(GetTranslation(world, key), args...);
}

// Latin letters in upper case; every other character (Chinese included) as it is.
std::string ToUpper(std::string_view text);

}  // namespace UI
