/*
 * Chooses which clip the body's animator plays. Idle and Move record the state and start its loop
 * only on a change, while Shot leaves the state alone and uses it to pick the loop that follows.
 */
#include "game/player/BaseBodyAnimation.h"

#include "game/player/StateAnimator.h"

namespace GameAction::Tank {

void BaseBodyAnimation::Init(Car::StateAnimator* body, ::Tank::TankAnimation* /*owner*/) {
    animator = body;
    // None differs from both looping states, so the first Idle or Move after Init is not skipped.
    state = EAnimationState::None;
    if (animator) animator->Play(animationBodyIdle, true);
}

void BaseBodyAnimation::Idle() {
    if (state == EAnimationState::Idle) return;
    state = EAnimationState::Idle;
    if (animator) animator->Play(animationBodyIdle, true);
}

void BaseBodyAnimation::Move() {
    if (state == EAnimationState::Move) return;
    state = EAnimationState::Move;
    if (animator) animator->Play(animationBodyMove, true);
}

void BaseBodyAnimation::Shot() {
    if (!animator) return;
    animator->Play(animationBodyAttack, false, [this] {
        // The state is read when the attack ends, not when it starts.
        animator->Play(state == EAnimationState::Move ? animationBodyMove : animationBodyIdle, true);
    });
}

void BaseBodyAnimation::Pause() {
    if (animator) animator->speed = 0.0f;
}

void BaseBodyAnimation::Resume() {
    if (animator) animator->speed = 1.0f;
}

}  // namespace GameAction::Tank
