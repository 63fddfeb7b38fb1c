/*
 * Drives the gun's animator between a looping idle clip and a single attack clip. Shot leaves the
 * recorded state unchanged and its completion callback restarts the idle loop.
 */
#include "game/player/BaseGunAnimation.h"

#include "game/player/StateAnimator.h"

namespace GameAction::Tank {

void BaseGunAnimation::Init(Car::StateAnimator* gun) {
    animator = gun;
    // Lets the first Idle call through, since it returns early when already idle.
    state = EAnimationState::None;
    if (animator) animator->Play(animationGunIdle, true);
}

void BaseGunAnimation::Idle() {
    if (state == EAnimationState::Idle) return;
    state = EAnimationState::Idle;
    if (animator) animator->Play(animationGunIdle, true);
}

void BaseGunAnimation::Shot() {
    if (!animator) return;
    animator->Play(animationGunAttack, false, [this] { animator->Play(animationGunIdle, true); });
}

void BaseGunAnimation::Pause() {
    if (animator) animator->speed = 0.0f;
}

void BaseGunAnimation::Resume() {
    if (animator) animator->speed = 1.0f;
}

}  // namespace GameAction::Tank
