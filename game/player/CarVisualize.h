#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Timers.h"
#include "engine/core/Transform.h"
#include "game/common/Enums.h"

namespace Engine {
class SpriteRenderer;
}

namespace Car {

class StateAnimator;

// The look of one vehicle type: the body sprite, the gun on its mount and the muzzle. During a run the gun
// is detached from the body, so the body turns with the drag while the gun turns towards the aim point.
class CarVisualize : public Engine::Component {
public:
    // ---- Scene references, set when the visual is built ----
    Engine::Transform* gunBasePos = nullptr;
    EVehicleType vehicleType = EVehicleType::Machine_Gun_Vehicle;
    // The gun's state animator; its object is the gun. None for a vehicle without a turning gun.
    StateAnimator* gunAnim = nullptr;
    std::string AttackAnim = "Attack";
    std::string IdleAnim = "Idle";
    Engine::Transform* firePosTransform = nullptr;
    // Spawns the muzzle flash at the muzzle with a scale (the effect pool provides it); none: no flash.
    std::function<void(Engine::Transform& muzzle, float scale)> gunFx;
    float fxScale = 1.0f;
    Engine::SpriteRenderer* iconCar = nullptr;
    Engine::SpriteRenderer* iconGun = nullptr;

    // Detaches the gun (it keeps its place in the world and follows the mount every physics step).
    void InitVisual();
    // Puts the gun back on its mount, straight.
    void ResetVisual();
    void HideVisual();
    void ShowVisual();
    // Turns the gun towards the player's aim point and plays the attack; back to idle after `timeAttack`
    // seconds of game time when it is above 0.
    void UseWeapon(float timeAttack);
    void PlayFx();
    // Body order = world y x 100 (truncated); the gun draws just above the body.
    void CheckSorting();
    void ReturnGun();
    // Moves the detached gun onto its mount and refreshes the sorting.
    void UpdateGunPos();

    Engine::Transform* GunTransform() const;
    Engine::Transform* GunFirePos() const { return firePosTransform; }
    bool GunDetached() const { return gunDetached; }

protected:
    void OnDestroy() override;

private:
    Engine::TimerId idleTimer = 0;
    bool gunDetached = false;
};

}  // namespace Car
