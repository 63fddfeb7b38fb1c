/*
 * Passes shots, movement, pauses and resumes on to a body and a gun animation, either of which may
 * be absent. SetBody and SetWeapon put the new clips into the animator before the animation is
 * bound to it with Init.
 */
#include "game/player/TankAnimation.h"

namespace Tank {

void TankAnimation::Start() {
    if (baseBodyAnimation) baseBodyAnimation->Init(spineBody, this);
    isMoving = false;
    State = EAnimationState::None;
}

void TankAnimation::Shot() {
    if (baseBodyAnimation) baseBodyAnimation->Shot();
    if (baseGunAnimation) baseGunAnimation->Shot();
}

void TankAnimation::Moving() {
    // Repeated calls start the move animation once; Idle clears isMoving, so the next call starts
    // it again.
    if (!isMoving && baseBodyAnimation) baseBodyAnimation->Move();
    isMoving = true;
}

void TankAnimation::Idle() {
    isMoving = false;
    if (baseBodyAnimation) baseBodyAnimation->Idle();
}

void TankAnimation::Pause() {
    if (baseBodyAnimation) baseBodyAnimation->Pause();
    if (baseGunAnimation) baseGunAnimation->Pause();
}

void TankAnimation::Resume() {
    if (baseBodyAnimation) baseBodyAnimation->Resume();
    if (baseGunAnimation) baseGunAnimation->Resume();
}

void TankAnimation::SetBody(const std::map<std::string, Car::StateAnimator::Clip>& data) {
    // Without a body animator the call changes nothing, and the earlier body animation stays.
    if (!spineBody) return;
    spineBody->states = data;
    baseBodyAnimation = std::make_unique<GameAction::Tank::BaseBodyAnimation>();
    baseBodyAnimation->Init(spineBody, this);
}

void TankAnimation::SetWeapon(const std::map<std::string, Car::StateAnimator::Clip>& data,
                              const std::string& baseIDWeapon) {
    if (!spineGun) return;
    spineGun->states = data;
    if (baseIDWeapon != "Rocket Launcher")
        baseGunAnimation = std::make_unique<GameAction::Tank::BaseGunAnimation>();
    if (baseGunAnimation) baseGunAnimation->Init(spineGun);
}

}  // namespace Tank
