#pragma once
// The pooled pieces that enemy skills take out (content/enemies.json): the enemies' bullets, the short
// effects their skills leave (smoke, flashes) and the rope a swinging enemy hangs on. Each is a pool key with
// its looks; the scene registers one template per record.
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"

namespace Data {

// An "enemyBullets" record.
struct EnemyBulletTemplate {
    std::string Key;
    // Its picture, drawn pointing along +x, on a sorting layer above every enemy so that a shot stays in
    // sight over the crowd.
    std::string Sprite;
    std::string SortingLayer = "FxFlying";
    float spriteScale = 1.0f;
    // Radius of its trigger at scale 1, world units.
    float Radius = 0.15f;
    // Passes through what it hits.
    bool piecring = false;
    // Spins while it flies, rotateSpeed degrees per second.
    bool isRotate = false;
    float rotateSpeed = 0.0f;
    // Effect where it hits the vehicle (an "enemyEffects" key; empty: none), and its scale.
    std::string hitFx;
    float fxScale = 1.0f;

    static EnemyBulletTemplate FromJson(const Engine::JsonNode& node);
};

// An "enemyEffects" record: frames played once.
struct EnemyEffectTemplate {
    std::string Key;
    // The picture; with Frames n > 0 the frames Sprite_0 .. Sprite_n-1.
    std::string Sprite;
    int Frames = 0;
    // Seconds of one pass through the frames.
    float playTime = 0.4f;
    std::string SortingLayer = "Fx";

    std::vector<std::string> SpriteFrames() const;
    static EnemyEffectTemplate FromJson(const Engine::JsonNode& node);
};

// A "ropes" record: its picture runs along +x from its pivot, one unit long at scale 1.
struct EnemyRopeTemplate {
    std::string Key;
    std::string Sprite;
    std::string SortingLayer = "Flying";

    static EnemyRopeTemplate FromJson(const Engine::JsonNode& node);
};

}  // namespace Data
