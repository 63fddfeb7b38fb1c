#pragma once

// Reading enumerator names from content files.

#include <string>
#include <string_view>

#include "engine/content/ContentReader.h"
#include "game/common/Enums.h"

namespace Utils {

// "a name of EVehicleType (Machine_Gun_Vehicle, Flame_Gun_Vehicle, ...)" for content errors.
template <NamedEnum E>
std::string EnumChoices(std::string_view typeName) {
    std::string text = "a name of " + std::string(typeName) + " (";
    for (std::size_t i = 0; i < EnumCount<E>(); ++i) {
        if (i > 0) text += ", ";
        text += EnumTable<E>::Names[i];
    }
    return text + ")";
}

// The enumerator named by `node[key]`; a missing (when required), non-text or unknown name is recorded.
template <NamedEnum E>
E ReadEnum(const Engine::JsonNode& node, std::string_view key, E fallback, std::string_view typeName,
           bool required = true) {
    return node.Enum<E>(
        key, fallback, [](std::string_view name) { return ParseEnum<E>(name); }, EnumChoices<E>(typeName),
        required);
}

}  // namespace Utils
