/*
 * Reads bullet, effect and rope records from JSON into templates that start with their default
 * values. Each FromJson answers a node that is not an object with an error and a default template;
 * otherwise it takes key, picture and layer through the shared helpers and the remaining fields
 * directly. An error does not stop the reading, so one pass can report several faults of a record.
 */
#include "game/enemies/EnemyParts.h"

#include <algorithm>
#include <string_view>

#include "game/common/Constant.h"

namespace Data {

namespace {

std::string ReadKey(const Engine::JsonNode& node) {
    std::string key = node.String("Key", "", true);
    // The IsString test limits this message to a key written as an empty string.
    if (node["Key"].IsString() && key.empty()) node.ErrorAt("Key", "expected a non-empty pool key");
    return key;
}

std::string Picture(const Engine::JsonNode& node) {
    std::string sprite = node.String("Sprite", "", true);
    if (node["Sprite"].IsString() && sprite.empty()) node.ErrorAt("Sprite", "expected a sprite id");
    return sprite;
}

std::string Layer(const Engine::JsonNode& node, const std::string& fallback) {
    std::string name = node.String("SortingLayer", fallback);
    const auto& layers = Utils::Constant::SortingLayers;
    // The name must match an entry of SortingLayers exactly. An unknown one is reported and
    // replaced by the fallback, so the template still ends up with its default layer.
    if (std::find(layers.begin(), layers.end(), std::string_view(name)) == layers.end()) {
        node.ErrorAt("SortingLayer", "expected a sorting layer of the game, found \"" + name + "\"");
        return fallback;
    }
    return name;
}

}  // namespace

// Sizes 0.01-100 units, speeds 0-100000 degrees per second, times 0.01-60 s.
EnemyBulletTemplate EnemyBulletTemplate::FromJson(const Engine::JsonNode& node) {
    EnemyBulletTemplate t;
    if (!node.IsObject()) {
        node.Error("expected an enemy bullet (an object)");
        return t;
    }
    t.Key = ReadKey(node);
    t.Sprite = Picture(node);
    t.SortingLayer = Layer(node, t.SortingLayer);
    t.spriteScale = node.Float("spriteScale", t.spriteScale, false, 0.01f, 100.0f);
    t.Radius = node.Float("Radius", t.Radius, false, 0.01f, 100.0f);
    t.piecring = node.Bool("piecring", t.piecring);
    t.isRotate = node.Bool("isRotate", t.isRotate);
    // The range lies on both sides of zero, so negative speeds are accepted too.
    t.rotateSpeed = node.Float("rotateSpeed", t.rotateSpeed, false, -1e5f, 1e5f);
    t.hitFx = node.String("hitFx");
    t.fxScale = node.Float("fxScale", t.fxScale, false, 0.0f, 100.0f);
    return t;
}

// Never returns an empty list, which lets a caller take the first frame without a check. Sprite
// "boom" with Frames 3 gives boom_0, boom_1 and boom_2; with Frames 0 it gives just "boom",
// without a number.
std::vector<std::string> EnemyEffectTemplate::SpriteFrames() const {
    if (Frames <= 0) return {Sprite};
    std::vector<std::string> ids;
    for (int i = 0; i < Frames; ++i) ids.push_back(Sprite + "_" + std::to_string(i));
    return ids;
}

EnemyEffectTemplate EnemyEffectTemplate::FromJson(const Engine::JsonNode& node) {
    EnemyEffectTemplate t;
    if (!node.IsObject()) {
        node.Error("expected an enemy effect (an object)");
        return t;
    }
    t.Key = ReadKey(node);
    t.Sprite = Picture(node);
    t.Frames = node.Int("Frames", t.Frames, false, 0, 64);
    t.playTime = node.Float("playTime", t.playTime, false, 0.01f, 60.0f);
    t.SortingLayer = Layer(node, t.SortingLayer);
    return t;
}

EnemyRopeTemplate EnemyRopeTemplate::FromJson(const Engine::JsonNode& node) {
    EnemyRopeTemplate t;
    if (!node.IsObject()) {
        node.Error("expected a rope (an object)");
        return t;
    }
    t.Key = ReadKey(node);
    t.Sprite = Picture(node);
    t.SortingLayer = Layer(node, t.SortingLayer);
    return t;
}

}  // namespace Data
