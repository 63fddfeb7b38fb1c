#pragma once
// A pickup lying on the ground: experience, a coin, a magnet, a bomb, a heal, the boss chest or the endless
// key. Within the vehicle's absorb range, and on screen, it is drawn in and flies to the vehicle,
// accelerating; once there the run manager applies it (ReviceItem) and it goes back to its pool. A pickup
// that arrives while the vehicle is destroyed waits on it until a revival (or the end of the run).
// The pooler advances every pickup on the ground once per frame.
#include <string>

#include "engine/core/Tween.h"
#include "game/common/Enums.h"
#include "game/common/Signal.h"
#include "game/support/PoolingObject.h"

namespace Engine {
class Collider2D;
class SpriteRenderer;
}  // namespace Engine

namespace Game {

class ItemInGame : public Pooling::PoolingObject {
public:
    EItemInGame type = EItemInGame::Exp;
    // Experience for Exp; the table's quantity for dropped items.
    int value = 0;
    // The drawn sprite, on a child object so it can bob on its own.
    Engine::SpriteRenderer* icon = nullptr;
    // Trigger for contact with the vehicle.
    Engine::Collider2D* _collider = nullptr;
    // Told when the pickup goes back to its pool (collected or cleared).
    Utils::Signal<ItemInGame&> OnDespawn;
    // The glow this pickup spawned under itself, if any.
    Pooling::PoolingObject* fxItem = nullptr;

    // Fresh on the ground: not collected, flying speed back to the pooler's start speed.
    void OnSpawn() override;
    // Items (not coins or experience) bob and glow.
    void CheckType();
    void SetSprite(const std::string& sprite, int sortingOrder);
    // Starts collection: stops the bobbing and returns the glow. A collected pickup is not collected again.
    // The magnet passes true; the flight is the same either way.
    void Recevied(bool fly);
    // One frame of `t` seconds: drawn only on screen, drawn in when in range, flying, applied on arrival.
    void OnUpdate(float t);
    // Stops its animation, leaves the experience list, tells its listeners and returns to its pool.
    void Despawn() override;

    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    bool Reviced() const { return reviced; }
    bool RevicedFrame() const { return revicedFrame; }
    float ReviceSpeed() const { return reviceSpeed; }

protected:
    void OnDestroy() override;
    // Leaves the pooler's ground list.
    void OnPutAway() override;

private:
    void StopIdle();
    void ReturnGlow();

    bool reviced = false;
    bool revicedFrame = false;
    // What was last made of the icon's renderer: -1 before anything was.
    int iconEnabled = -1;
    float reviceSpeed = 0.0f;
    Engine::TweenId idleTween = 0;
};

}  // namespace Game
