#pragma once
// A spear of the spear weapon. Thrown from the vehicle, it flies to its spot and sticks in the ground for
// `duration` seconds, with lightning crackling round it; the skill that threw it links every standing spear
// with chain lightning, built afresh whenever a spear lands or goes. The evolved spear also shocks what is
// within half its area every `interval`. An enemy touching a spear, in flight or standing, takes the
// default hit; spears pierce, since a spear returned by a hit would stay on the skill's list.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/skills/bullets/PathFlight.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Engine {
class GameObject;
class SpriteRenderer;
}  // namespace Engine
namespace Pooling {
class PoolingObject;
}

namespace Bullet {

class ZeusSpearBullet;
class ZeusSpearChainLightning;

// The skill as its spears see it: the list of standing spears, and the rebuilding of the links.
class ZeusSpearHost {
public:
    virtual ~ZeusSpearHost() = default;
    // The standing spears, in landing order.
    virtual std::vector<ZeusSpearBullet*>& ActiveSpears() = 0;
    // Every link returned and drawn afresh between the standing spears.
    virtual void SetChain() = 0;
    // A spear that goes: off the list, and the links drawn afresh.
    virtual void StopSpear(ZeusSpearBullet& spear) = 0;
};

class ZeusSpearBullet : public PlayerBullet {
public:
    // ---- Configuration (the scene's set-up) ----
    // The lightning round a standing spear (a child).
    Engine::GameObject* FxLightning = nullptr;
    // The spear's picture, and what it shows in flight and once standing.
    Engine::SpriteRenderer* Icon = nullptr;
    std::string flySprite;
    std::string groundSprite;
    // Sound as it sticks in the ground; none when empty.
    std::string landSfx;
    // ---- Set by the skill ----
    ZeusSpearHost* parentSkill = nullptr;
    Engine::Vector3 targetPos{};
    bool IsEvole = false;
    // ---- Its state ----
    // The links attached to it.
    std::vector<ZeusSpearChainLightning*> listChain;
    static constexpr size_t MaxLinks = 32;
    // The evolved spear's area effect while it stands.
    Pooling::PoolingObject* fx = nullptr;

    void ShotBullet() override;
    // Stuck in the ground: standing, listed with the skill, linked.
    virtual void Land();
    // Its time is up: off the skill's list, the links drawn afresh, back to the pool.
    virtual void StopSpear();
    // The evolved spear's shock round itself.
    virtual void CastDamage();
    void PlayFx(Engine::Vector3 pos) override;
    void Despawn() override;
    void Configure(const Engine::JsonNode& node) override;

    bool IsStanding() const { return standing; }

private:
    void StartArea();
    void ReturnFx();
    bool standing = false;
    // The curve of the current flight.
    FlightPath flight;
};

}  // namespace Bullet
