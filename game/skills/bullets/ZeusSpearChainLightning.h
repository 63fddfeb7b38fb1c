#pragma once
// Chain lightning from one standing spear to another: a link `distance` long along its right axis and
// areaScale wide. Every `interval` it shocks everything along it, and an enemy touching it takes the
// default hit. It has no time of its own: the skill returns it at the next rebuild of the links.
#include "engine/core/Math.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace Engine
namespace Effect {
class AnimationEffect;
}

namespace Bullet {

class ZeusSpearChainLightning : public PlayerBullet {
public:
    // ---- Configuration (the scene's set-up) ----
    // The link picture (a child), stretched from its start along +x, and its crackle (restarted each time).
    Engine::SpriteRenderer* lightningIcon = nullptr;
    Effect::AnimationEffect* linkFx = nullptr;
    // The link's trigger, on the link itself, its centre offset to the link's middle.
    Engine::BoxCollider2D* hitCollider = nullptr;
    // World length of the picture at scale 1 (its height is kept).
    float iconLength = 1.0f;
    // ---- Set by the skill ----
    // Length of the link in world units.
    float distance = 0.0f;

    void ShotBullet() override;
    // One shock along the whole link.
    virtual void CastDamage();
    // The middle of the link in the world.
    Engine::Vector3 Middle() const;
    void Configure(const Engine::JsonNode& node) override;
};

}  // namespace Bullet
