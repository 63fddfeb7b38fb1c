#pragma once
// An enemy's looks: its walk animation on game-time timers, the hit flash (or the electric-shock flash)
// drawn over it, and its sorting order, so that an enemy lower on the screen is drawn in front.
#include "engine/core/Component.h"
#include "engine/core/Timers.h"
#include "game/common/Signal.h"

namespace Engine {
class SpriteRenderer;
}
namespace Unit {
class Enemy;
}

class EnemySpriteController : public Engine::Component {
public:
    Unit::Enemy* Owner = nullptr;
    // The body, and the flash drawn over it (on its own child object, shown only while flashing).
    Engine::SpriteRenderer* spr = nullptr;
    Engine::SpriteRenderer* hitSpr = nullptr;
    // The next frame of the walk animation.
    size_t idSp = 0;

    void Init(Unit::Enemy& owner);
    void RunCustomAnimator();
    void ChangeSprite();
    void EnableSprite(bool enable);
    void FlipX(bool flip);
    bool IsFlipped() const;
    void TakeDamage(bool shocked, bool showHit);
    bool IsFlashing() const;

protected:
    void OnDisable() override;

private:
    void StopTimers();
    void HideFlash();
    void MakeRoomForFlashes();

    // The flash picture holds the owner's flash sprite (not a shock frame); only this controller sets it.
    bool flashSpriteShown = false;
    // What EnableSprite last made of the renderers: -1 before it first runs.
    int spritesEnabled = -1;
    Engine::TimerId animTimer = 0;
    Engine::TimerId flashTimer = 0;
    Utils::Signal<bool, bool>::Id hitListener = 0;
};
