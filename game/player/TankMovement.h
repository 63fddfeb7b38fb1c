#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/player/MoveControl.h"

namespace GameAction::Tank {

// Drives the vehicle from the joystick on every physics step: it moves at the player's MoveSpeed in the
// drag's direction (only the direction counts) and the icon turns to face it.
class TankMovement : public Engine::Component {
public:
    // The rotating vehicle object and a node that copies its rotation (scene references).
    Engine::Transform* Icon = nullptr;
    Engine::Transform* vetXeJeep = nullptr;
    bool IsInitialize = false;

    // Starts listening to the joystick with a fresh adapter (a run's start, a revival).
    void Init();
    // Drops the adapter: the vehicle no longer moves.
    void Stop();

    bool IsTouching() const { return moveControl && moveControl->bTouchMove; }
    // Rotation of the icon: minus the heading.
    float Angle() const;
    Engine::Vector2 Direction() const;
    float Length() const { return moveControl ? moveControl->m_JoyData.length : 0.0f; }
    float MoveSpeed() const;
    MoveControl* Adapter() const { return moveControl.get(); }

    // Physics steps come after every frame's input, before the colliders are placed.
    int ExecutionOrder() const override { return -100; }

protected:
    void FixedUpdate() override;
    void OnDestroy() override { Stop(); }

private:
    std::unique_ptr<MoveControl> moveControl;
};

}  // namespace GameAction::Tank
