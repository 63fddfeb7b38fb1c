#pragma once
// The fire the evolved flame gun sets on an enemy: a body attached to the enemy that, every interval x
// intervalMul seconds, makes it take damageMul x the hit (no flash, hardly any push), and goes out after
// duration x durationMul seconds or when the enemy dies, whichever comes first. Touching a burning enemy
// again lights the same fire again: its timers start over, so it burns on for the whole length after the
// last touch.
#include "game/common/Signal.h"
#include "game/skills/bullets/PlayerBullet.h"

namespace Effect {
class AnimationEffect;
}

namespace Bullet {

class FlameGunBurningBullet : public PlayerBullet {
public:
    // The burning enemy.
    Unit::Enemy* e = nullptr;
    // The fire picture (a child), started again at every lighting.
    Effect::AnimationEffect* fxBurn = nullptr;
    // Copied from the skill at every lighting.
    float damageMul = 0.5f;
    float intervalMul = 1.0f;
    float durationMul = 0.7f;

    // The fire burning on `enemy` now, if there is one.
    static FlameGunBurningBullet* BurningOn(const Unit::Enemy& enemy);

    // Lights (or lights again) the fire on `e`.
    void ShotBullet() override;
    // The fire goes out: no longer told of the enemy's death, back to the pool.
    virtual void OnEnemyDie(Unit::Enemy& dead);
    void Despawn() override;
    void OnPutAway() override;

private:
    void Burn();
    void Unregister();

    // Where this fire is registered for the death notice, and the hand-out of that enemy it burns.
    Unit::Enemy* registeredOn = nullptr;
    Utils::Signal<Unit::Enemy&>::Id dieListener = 0;
    unsigned enemySerial = 0;
};

}  // namespace Bullet
