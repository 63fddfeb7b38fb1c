#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/player/BaseBodyAnimation.h"
#include "game/player/BaseGunAnimation.h"
#include "game/player/StateAnimator.h"
#include "game/common/Enums.h"

namespace Tank {

// The animated variant of a vehicle's look: a body and a gun, each a frame-state animator, with the
// states "Idle", "Move" and "Attack" (the gun's idle is "idle").
class TankAnimation : public Engine::Component {
public:
    Car::StateAnimator* spineBody = nullptr;
    Car::StateAnimator* spineGun = nullptr;
    std::unique_ptr<GameAction::Tank::BaseBodyAnimation> baseBodyAnimation =
        std::make_unique<GameAction::Tank::BaseBodyAnimation>();
    std::unique_ptr<GameAction::Tank::BaseGunAnimation> baseGunAnimation;
    bool isMoving = false;
    EAnimationState State = EAnimationState::None;

    void Shot();
    void Moving();
    void Idle();
    void Pause();
    void Resume();
    // A new body: its states loaded into the body animator, with a fresh body animation.
    void SetBody(const std::map<std::string, Car::StateAnimator::Clip>& data);
    // A new gun; a rocket launcher has no gun animation of its own.
    void SetWeapon(const std::map<std::string, Car::StateAnimator::Clip>& data,
                   const std::string& baseIDWeapon);

protected:
    void Start() override;
};

}  // namespace Tank
