#pragma once
// content/weapons.json: how the scene sets up each skill component (its class, its bullet template, its
// range and its class's own fields) and each bullet template (its class, picture, trigger size and its
// class's own fields). The records are read by the components themselves (their Configure), so the file is
// kept whole here; the scene set-up checks it against the classes the game has.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"

namespace Data {

struct WeaponContent {
    std::shared_ptr<const nlohmann::json> doc;

    // The "skills" and "bullets" lists (empty nodes when the file was not read), and the optional "effects"
    // list of the effect templates the weapons spawn.
    Engine::JsonNode Skills(Engine::ContentErrors& errors) const;
    Engine::JsonNode Bullets(Engine::ContentErrors& errors) const;
    Engine::JsonNode Effects(Engine::ContentErrors& errors) const;

    // The sprites a bullet or effect record shows, in order: "Sprite" alone, or with "Frames": n the frames
    // Sprite_0 .. Sprite_n-1 of a framed sprite.
    static std::vector<std::string> SpriteFrames(const Engine::JsonNode& record);

    // Reads `weapons.json` of a content folder; a missing file or bad syntax goes to `errors`.
    static WeaponContent Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors);
};

}  // namespace Data
