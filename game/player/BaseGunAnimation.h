#pragma once

#include <string>

#include "game/common/Enums.h"

namespace Car {
class StateAnimator;
}

namespace GameAction::Tank {

// The gun's states: idle loops; a shot plays once and returns to idle.
class BaseGunAnimation {
public:
    std::string animationGunAttack = "Attack";
    std::string animationGunIdle = "idle";

    void Init(Car::StateAnimator* gun);
    void Idle();
    void Shot();
    void Pause();
    void Resume();
    EAnimationState State() const { return state; }

private:
    Car::StateAnimator* animator = nullptr;
    EAnimationState state = EAnimationState::None;
};

}  // namespace GameAction::Tank
