#pragma once
// A laser beam: from its start it reaches MaxDistance along its right axis, areaScale wide. It stays lit
// for `duration` seconds, deals its damage to everything along it every `interval`, and what enters it
// also takes the default hit. The picture is stretched to the beam.
#include "engine/core/Math.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace Engine

namespace Bullet {

class LazerGunBullet : public PlayerBullet {
public:
    // The beam picture (a child), drawn stretched from its start along +x.
    Engine::SpriteRenderer* lazerIcon = nullptr;
    // Where the damage ticks look (a child at the beam's middle; only its place and size count) and the
    // beam's trigger (on the beam itself, its centre offset to the middle).
    Engine::BoxCollider2D* checkCollider = nullptr;
    Engine::BoxCollider2D* hitCollider = nullptr;
    // World length and width of the picture at scale 1.
    Engine::Vector2 iconSize{1.0f, 0.4f};

    void ShotBullet() override;
    // One damage tick along the whole beam.
    virtual void CastDamage();
    void Configure(const Engine::JsonNode& node) override;
};

}  // namespace Bullet
