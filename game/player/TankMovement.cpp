/*
 * Moves the vehicle from a joystick adapter on each fixed step. Init replaces the adapter and Stop
 * drops it; without one the angle and direction are zero. The vehicle moves only during gameplay
 * and while a drag is held.
 */
#include "game/player/TankMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/common/RunContext.h"

namespace GameAction::Tank {

void TankMovement::Init() {
    // The previous adapter stops listening before the new one starts.
    Stop();
    IsInitialize = true;
    moveControl = std::make_unique<MoveControl>();
    moveControl->RegisterJoyEvent();
}

void TankMovement::Stop() {
    if (moveControl) moveControl->RemoveJoyEvent();
    moveControl.reset();
    IsInitialize = false;
}

float TankMovement::Angle() const {
    if (!moveControl) return 0.0f;
    return -moveControl->Angle();
}

Engine::Vector2 TankMovement::Direction() const {
    return moveControl ? moveControl->Direction().XY() : Engine::Vector2{};
}

float TankMovement::MoveSpeed() const {
    const Unit::Player* player = Unit::Player::Get();
    return player ? player->MoveSpeed() : 0.0f;
}

void TankMovement::FixedUpdate() {
    // These two steps come before the checks below, so they also run while the vehicle stands
    // still. The rotation is copied before Icon turns, so it trails a turn made here by one step.
    if (vetXeJeep && Icon) vetXeJeep->SetRotation(Icon->Rotation());
    if (auto* garage = Manager::CarController::Get()) garage->UpdateGunPos();
    const Game::RunContext* gm = Game::Run();
    if (!IsInitialize || !gm || gm->State() != GameState::Gameplay || !moveControl ||
        !moveControl->bTouchMove)
        return;
    const Engine::Vector2 dir = Direction();
    // At 5 units a second and a step of 0.02 s this is 0.1 units.
    const float step = GetWorld().GetTime().fixedDeltaTime * MoveSpeed();
    GetTransform().Translate(Engine::Vector3{dir.x, dir.y, 0.0f} * step);
    if (Icon) Icon->SetRotation(Angle());
}

}  // namespace GameAction::Tank
