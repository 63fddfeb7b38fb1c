/*
 * Runs the garage, the vehicle's visual and the target search inside a game world made by
 * PlayerGame, which must exist before CarController::Instance is used. CarController shows one
 * vehicle at a time in a carousel, and unlocking or upgrading that vehicle shows up in the live
 * player's stats and in the stored profile. During a run the visual's gun is separated from its
 * body. The tests follow where that gun points, where it goes when the player is destroyed or the
 * visual is replaced, and which target TankRange picks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/CarController.h"
#include "game/player/CarVisualize.h"
#include "game/player/StateAnimator.h"
#include "game/player/TankRange.h"
#include "tests/support/PlayerGame.h"

using Manager::CarController;
using PlayerTest::PlayerGame;
using Utils::Constant;

namespace {

// Steps the carousel until the wanted vehicle is shown, relying on its wrap-around. A type that is
// not in the carousel would keep this loop running forever.
void ShowVehicle(CarController& garage, EVehicleType t) {
    while (garage.selectedConfig.VehicleType != t) garage.UINextCar();
}

// The world needs a physics system, because the layer is looked up there by name. The new object
// belongs to g's world, so the reference must not be used after g is gone.
Engine::GameObject& Target(PlayerGame& g, const char* layer, Engine::Vector3 at) {
    auto& physics = *Engine::PhysicsSystem::Of(g.world);
    Engine::GameObject& go = g.world.CreateObject("Target");
    go.SetLayer(physics.LayerFromName(layer));
    go.GetTransform().SetPosition(at);
    go.AddComponent<Engine::CircleCollider2D>(0.4f);
    return go;
}

}  // namespace

TEST(CarController, ACoinVehicleIsUnlockedOnlyWhenPaidForAndIsPutInUse) {
    PlayerGame g;
    CarController& garage = *CarController::Instance;
    Unit::Player& p = g.Player();
    int coinEvents = 0;
    g.world.Bus().StartListening(Constant::ON_COINS_CHANGE, [&] { ++coinEvents; });
    ShowVehicle(garage, EVehicleType::Flame_Gun_Vehicle);
    ASSERT_EQ(garage.UnlockType(), EUnlockType::Coin);
    ASSERT_EQ(garage.selectedConfig.ValueUnlock, 3000);

    p.AddCoin(2999);
    EXPECT_FALSE(garage.UnlockCar());
    EXPECT_FALSE(garage.IsUnlocked());
    EXPECT_EQ(p.currentCoin(), 2999);

    p.AddCoin(1);
    EXPECT_TRUE(garage.UnlockCar());
    EXPECT_TRUE(garage.IsUnlocked());
    EXPECT_TRUE(garage.IsSelected());
    EXPECT_EQ(p.currentCoin(), 0);
    EXPECT_EQ(p.PLayerData().totalCoinSpend, 3000);
    // Two deposits and the payment of 3000 make three events; the refused unlock raised none.
    EXPECT_EQ(coinEvents, 3);
    // The stat block and the visual follow the vehicle in use.
    EXPECT_FLOAT_EQ(p.MaxHp(), 240.0f);
    ASSERT_NE(garage.currentVisual, nullptr);
    EXPECT_EQ(garage.currentVisual->vehicleType, EVehicleType::Flame_Gun_Vehicle);
    EXPECT_EQ(garage.currentVisual->iconCar->Sprite(), "vehicle_flame_gun_body");
    EXPECT_EQ(garage.currentVisual->iconGun->Sprite(), "vehicle_flame_gun_gun");
    // The test does not save by itself, so equal documents mean that the unlock has already
    // written the profile.
    EXPECT_EQ(g.StoredDocument(), p.PLayerData().ToJson());
    EXPECT_FALSE(garage.UnlockCar());  // already owned
}

TEST(CarController, UpgradesCostLevelTimesTheFactorAndRaiseTheStats) {
    PlayerGame g;
    CarController& garage = *CarController::Instance;
    Unit::Player& p = g.Player();
    EXPECT_EQ(garage.GetUpgradeCost(), 2000);
    EXPECT_FALSE(garage.UpgradeCar(false));
    p.AddCoin(2000);
    EXPECT_TRUE(garage.UpgradeCar(false));
    EXPECT_TRUE(garage.currentUpgrade);
    EXPECT_EQ(p.currentCoin(), 0);
    EXPECT_EQ(garage.SelectedLevel(), 2);
    EXPECT_TRUE(garage.UpgradeCar(true));  // the advertisement's free upgrade
    EXPECT_EQ(garage.SelectedLevel(), 3);
    // This vehicle has 200 at level 1, so level 3 has 200 x 1.1 x 1.1 = 242. The gain checked next
    // is 242 - 220 = 22.
    EXPECT_FLOAT_EQ(p.MaxHp(), 242.0f);
    EXPECT_EQ(static_cast<int>(garage.GetHpUpgradeValue()), 22);
    EXPECT_EQ(g.StoredDocument(), p.PLayerData().ToJson());

    ShowVehicle(garage, EVehicleType::Rocket_Gun_Vehicle);
    EXPECT_FALSE(garage.UpgradeCar(true));  // not owned
}

TEST(CarController, TheCarouselWrapsAroundBothWays) {
    PlayerGame g;
    CarController& garage = *CarController::Instance;
    ASSERT_EQ(garage.listType.size(), 7u);
    EXPECT_EQ(garage.selectedConfig.VehicleType, EVehicleType::Machine_Gun_Vehicle);
    garage.UIPreviousCar();
    EXPECT_EQ(garage.selectedConfig.VehicleType, EVehicleType::Lazer_Gun_Vehicle);
    garage.UINextCar();
    EXPECT_EQ(garage.selectedConfig.VehicleType, EVehicleType::Machine_Gun_Vehicle);
}

TEST(CarVisualize, DuringARunTheGunIsDetachedAndAimsAtTheTarget) {
    PlayerGame g;
    g.StartRun();
    Unit::Player& p = g.Player();
    Car::CarVisualize& visual = *CarController::Instance->currentVisual;
    Engine::Transform& gun = *visual.GunTransform();
    ASSERT_TRUE(visual.GunDetached());
    EXPECT_EQ(gun.Parent(), nullptr);

    // No enemy in range: the gun turns towards (0, 10).
    p.GetTransform().SetPosition({10.0f, 9.95f, 0.0f});
    // The detached gun has no parent to move it, so a frame has to pass before it has followed the
    // body to 9.95 + 0.05 = 10.
    g.Frames(1);
    EXPECT_NEAR(gun.Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(gun.Position().y, 10.0f, 1e-4f);  // on its mount, 0.05 above the body
    p.UseWeapon(0.2f);
    // Gun and target are both at y = 10, which makes the aim exactly horizontal.
    EXPECT_EQ(p.Target, (Engine::Vector3{0.0f, 10.0f, 0.0f}));
    EXPECT_NEAR(gun.Rotation(), 90.0f, 0.01f);  // pointing left: the art points up
    EXPECT_EQ(visual.gunAnim->CurrentState(), "Attack");
    g.RealSeconds(0.25f);
    EXPECT_EQ(visual.gunAnim->CurrentState(), "Idle");

    // An enemy close by is aimed at instead.
    Target(g, Constant::LAYER_ENEMY, {10.0f, 7.0f, 0.0f});
    p.UseWeapon(0.0f);
    EXPECT_EQ(p.Target, (Engine::Vector3{10.0f, 7.0f, 0.0f}));
    // The enemy is straight below the gun, half a turn from the upward pose at 0.
    EXPECT_NEAR(gun.Rotation(), 180.0f, 0.01f);

    // Destroyed, the gun goes back on the hidden body.
    p.TakeDamage(10000.0f);
    EXPECT_FALSE(visual.GunDetached());
    EXPECT_EQ(gun.Parent(), visual.gunBasePos);
}

TEST(CarVisualize, SortingFollowsTheHeightOnScreen) {
    PlayerGame g;
    g.StartRun();
    g.Player().GetTransform().SetPosition({0.0f, -2.345f, 0.0f});
    g.Frames(1);
    const Car::CarVisualize& visual = *CarController::Instance->currentVisual;
    // -2.345 x 100 is about -234.5, which becomes -234 and not -235. The gun's order is one higher
    // than the body's.
    EXPECT_EQ(visual.iconCar->SortingOrder(), -234);
    EXPECT_EQ(visual.iconGun->SortingOrder(), -233);
}

TEST(TankRange, FindsTheNearestTargetByWholeRadiiOnTheEnemyLayers) {
    struct Case {
        const char* layer;
        Engine::Vector3 at;
        bool found;
    };
    const Case cases[] = {
        {Constant::LAYER_ENEMY, {0.0f, 14.5f, 0.0f}, true},
        {Constant::LAYER_FlyingEnemy, {3.0f, 0.0f, 0.0f}, true},
        {Constant::LAYER_ENEMY, {0.0f, 15.5f, 0.0f}, false},  // out of range
        {Constant::LAYER_Obstacle, {1.0f, 0.0f, 0.0f}, false},
    };
    // Each case gets a new game, so a target left from an earlier case cannot be found in its
    // place.
    for (const Case& c : cases) {
        PlayerGame g;
        Engine::GameObject& target = Target(g, c.layer, c.at);
        EXPECT_EQ(g.Player().tankRange->GetTarget(), c.found ? &target : nullptr) << c.layer;
    }
    PlayerGame g;
    Target(g, Constant::LAYER_ENEMY, {0.0f, 5.0f, 0.0f});
    // Added second, so the answer has to come from the distance and not from the order of
    // creation.
    Engine::GameObject& nearer = Target(g, Constant::LAYER_ENEMY, {-2.2f, 0.0f, 0.0f});
    EXPECT_EQ(g.Player().tankRange->GetTarget(), &nearer);
}

TEST(CarController, ReplacingTheVisualTakesItsDetachedGunAlong) {
    PlayerGame g;
    g.StartRun();
    CarController& garage = *CarController::Instance;
    ASSERT_TRUE(garage.currentVisual->GunDetached());
    const size_t objects = g.world.ObjectCount();
    garage.SetCar(EVehicleType::Rocket_Gun_Vehicle);
    garage.ShowVisual();
    g.Frames(1);
    garage.SetCar(EVehicleType::Machine_Gun_Vehicle);
    g.Frames(1);
    // A detached gun has no parent, so removing the body alone would leave it in the world. The
    // unchanged count shows that neither swap left one behind.
    EXPECT_EQ(g.world.ObjectCount(), objects);
    EXPECT_EQ(garage.currentVisual->iconCar->Sprite(), "vehicle_machine_gun_body");
}
