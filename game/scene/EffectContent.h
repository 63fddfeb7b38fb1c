#pragma once
// content/effects.json: the pooled effects the game spawns outside the weapons (an enemy's death, a
// skill taken, a pickup collected, an upgrade, a chest breaking, the hit sparks and explosions the
// bullets name) and the look of the floating damage numbers. Each effect record is read whole by the
// template that builds it, so the file is kept here as one document.
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"

namespace Game {

struct EffectContent {
    std::shared_ptr<const nlohmann::json> doc;

    // The "effects" list (records as the weapons' effects: Key, Sprite, Frames, playTime, loopAnim,
    // fadeDie, timeStay, timefade, SortingLayer; or Key, Particles and SortingLayer) and the "damageText" object; empty nodes when the file
    // was not read.
    Engine::JsonNode Effects(Engine::ContentErrors& errors) const;
    Engine::JsonNode DamageText(Engine::ContentErrors& errors) const;

    // Reads `effects.json` of a content folder; a missing file or bad syntax goes to `errors`.
    static EffectContent Load(const std::filesystem::path& contentDir, Engine::ContentErrors& errors);
};

}  // namespace Game
