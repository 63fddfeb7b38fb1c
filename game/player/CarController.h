#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/player/DataVehicle.h"
#include "game/common/Signal.h"
#include "game/player/VehicleConfig.h"
#include "game/common/Enums.h"
#include "game/common/Wiring.h"

namespace Car {
class CarVisualize;
}

namespace Manager {

// The vehicle garage: the vehicle table, the visual of the vehicle in use on the player's body, the vehicle
// screen's carousel, and the unlock and upgrade rules for the vehicle on show (paid through the player).
class CarController : public Engine::Component {
public:
    static CarController* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static CarController* Get() { return Utils::Wiring::Require(Instance, "CarController"); }

    // Where a vehicle's parts sit on it, world units (scene configuration).
    struct VisualLayout {
        Engine::Vector2 gunMount{0.0f, 0.05f};
        Engine::Vector2 muzzle{0.0f, 0.7f};
        std::string sortingLayer = "Object";
    };

    // ---- Scene configuration ----
    Engine::Transform* playerBody = nullptr;
    Data::DataVehicle dataVehicle;
    // The upgrade prices and steps (the data manager's); set by the scene.
    const Data::DataGlobalUpgrade* dataGlobalUpgrade = nullptr;
    VisualLayout layout;

    // True while the vehicle screen animates an upgrade just bought; the screen clears it.
    bool currentUpgrade = false;
    Car::CarVisualize* currentVisual = nullptr;
    std::vector<EVehicleType> listType;
    int selectedId = 0;
    Data::VehicleConfig selectedConfig;

    void Init();
    void GetSelectedConfig();
    // Replaces the visual on the player's body with the one of `t`.
    void SetCar(EVehicleType t);
    void UseWeapon(float timeAttack);
    void PlayFx();
    void UpdateGunPos();
    // The visual of the vehicle in use: shown with its gun detached (a run's start, a revival), hidden
    // with its gun back on the body (the vehicle destroyed).
    void ShowVisual();
    void HideVisual();
    // Puts the gun back on the body (the end of a run).
    void ResetVisual();

    // ---- The vehicle screen's carousel and rules, for the vehicle on show ----
    void UINextCar();
    void UIPreviousCar();
    bool IsUnlocked() const;
    bool IsSelected() const;
    EUnlockType UnlockType() const { return selectedConfig.UnlockType; }
    bool CanUnlock() const;
    std::string GetUnlockConditionCount() const;
    std::string GetUnlockConditionText() const { return {}; }
    // Unlocks the vehicle on show and puts it in use. False (nothing changes) when it is already unlocked,
    // its rule does not allow it yet, or a coin vehicle cannot be paid for (logged: the "Not enough coins"
    // notice belongs to the screens).
    bool UnlockCar();
    // The screens' "Not enough coins" notice, shown when a coin vehicle cannot be paid for; set by the scene.
    std::function<void()> showTextNotEnoughCoin;
    int SelectedLevel() const;
    int GetUpgradeCost() const;
    bool CanUpgradeByCoin() const;
    // One more level for the vehicle on show, paid in coins unless `ads`. False (nothing changes) when it
    // is not unlocked or cannot be paid for.
    bool UpgradeCar(bool ads);
    // Hit points and attack of the vehicle on show at its level in the profile.
    float GetCarHp() const;
    float GetCarDamage() const;
    // Tester mode: unlocks the vehicle on show without its condition and puts it in use.
    void TestUnlock();
    float GetHpUpgradeValue() const;
    float GetDamageUpgradeValue() const;
    // Some advertisement vehicle still waits for advertisements (reading a count may create and save it).
    bool CheckNotiAds();

    // The gun and the muzzle of the vehicle in use, for the weapons that fire from it.
    Engine::Transform* GunTransform() const;
    Engine::Transform* GunFirePos() const;

    // "vehicle_machine_gun" for Machine_Gun_Vehicle: the stem of the vehicle's sprite ids (_body, _gun).
    static std::string SpriteStem(EVehicleType t);

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override;

private:
    Car::CarVisualize& BuildVisual(EVehicleType t);

    Utils::Signal<EVehicleType>::Id carChangeListener = 0;

    const Data::DataGlobalUpgrade& Upgrades() const;
};

}  // namespace Manager
