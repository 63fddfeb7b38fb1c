#pragma once

#include <string>

#include "game/common/Enums.h"

namespace Car {
class StateAnimator;
}
namespace Tank {
class TankAnimation;
}

namespace GameAction::Tank {

// The body's states: idle and moving loop; a shot plays once and returns to the state the body is in.
class BaseBodyAnimation {
public:
    std::string animationBodyIdle = "Idle";
    std::string animationBodyAttack = "Attack";
    std::string animationBodyMove = "Move";

    void Init(Car::StateAnimator* body, ::Tank::TankAnimation* owner);
    void Idle();
    void Move();
    void Shot();
    void Pause();
    void Resume();
    EAnimationState State() const { return state; }

private:
    Car::StateAnimator* animator = nullptr;
    EAnimationState state = EAnimationState::None;
};

}  // namespace GameAction::Tank
