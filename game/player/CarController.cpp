/*
 * Serves two jobs around the player's vehicle. It builds and replaces the visual shown in play,
 * following the player's OnCarChange signal, and it runs the garage, where selectedId walks
 * through listType and selectedConfig holds a copy of the entry being viewed. Garage queries and
 * purchases work on that copy together with the player's profile, so Init must fill it first.
 * Browsing changes neither the vehicle in use nor the visual.
 */
#include "game/player/CarController.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/CarVisualize.h"
#include "game/player/GarageRules.h"
#include "game/player/Player.h"
#include "game/player/StateAnimator.h"
#include "game/common/SoundEffects.h"
#include "game/common/Wiring.h"

namespace Manager {

CarController* CarController::Instance = nullptr;

const Data::DataGlobalUpgrade& CarController::Upgrades() const {
    // Static so that the returned reference stays valid when no table is wired.
    static const Data::DataGlobalUpgrade defaults{};
    const Data::DataGlobalUpgrade* wired = Utils::Wiring::Require(dataGlobalUpgrade, "the upgrade table");
    return wired ? *wired : defaults;
}

void CarController::OnDestroy() {
    // The world is being torn down: the player may be gone already, and its listeners with it.
    if (Unit::Player::Instance && carChangeListener)
        Unit::Player::Instance->OnCarChange.Remove(carChangeListener);
    // Another controller may have taken over Instance, and its registration must survive.
    if (Instance == this) Instance = nullptr;
}

std::string CarController::SpriteStem(EVehicleType t) {
    std::string name(Utils::EnumName(t));
    constexpr std::string_view suffix = "_Vehicle";
    // A type named "Heavy_Vehicle" would give "vehicle_heavy". A name that is nothing but the
    // suffix is kept, so the stem does not end up empty.
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    // tolower is undefined for negative values, which a plain char can hold, hence the cast
    // through unsigned char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "vehicle_" + name;
}

// Can be called again: the list is rebuilt and the selection returns to the player's current
// vehicle, or to the first entry if that is not listed.
void CarController::Init() {
    listType.clear();
    for (const auto& [type, config] : dataVehicle.VehicleDict) listType.push_back(type);
    selectedId = 0;
    if (Unit::Player* player = Unit::Player::Get()) {
        const EVehicleType current = player->CurrentTank();
        for (std::size_t i = 0; i < listType.size(); ++i)
            if (listType[i] == current) selectedId = static_cast<int>(i);
        // The stored id keeps a second Init from subscribing again, which would build the visual
        // twice for each change.
        if (!carChangeListener)
            carChangeListener = player->OnCarChange.Add([this](EVehicleType t) { SetCar(t); });
    }
    GetSelectedConfig();
}

void CarController::GetSelectedConfig() {
    // With no vehicles, or no configuration for the selected one, selectedConfig keeps its
    // previous contents.
    if (listType.empty()) return;
    if (const Data::VehicleConfig* config = dataVehicle.Find(listType[static_cast<std::size_t>(selectedId)]))
        config->CoppyTo(selectedConfig);
}

void CarController::SetCar(EVehicleType t) {
    // The new visual is parented to playerBody, so any turn left on the body is cleared first.
    if (playerBody) playerBody->SetLocalRotation(0.0f);
    if (currentVisual) {
        // Reset while the object still exists, then destroyed; currentVisual is replaced below
        // before anything else uses it.
        currentVisual->ResetVisual();
        GetWorld().Destroy(currentVisual->GetGameObject());
    }
    currentVisual = &BuildVisual(t);
}

// Builds the chain root, GunBase, Gun, FirePos, each the child of the one before, so turning the
// gun carries the muzzle with it. The world creates the objects, and the returned reference lasts
// only until SetCar destroys the root.
Car::CarVisualize& CarController::BuildVisual(EVehicleType t) {
    Engine::World& world = GetWorld();
    const std::string stem = SpriteStem(t);
    auto it = dataVehicle.CarVisualizeDict.find(t);
    // Only the root object's name comes from the table; the sprites are found through the stem in
    // either case.
    const std::string name = it != dataVehicle.CarVisualizeDict.end() ? it->second : stem;

    Engine::GameObject& root = world.CreateObject(name, playerBody);
    auto& body = root.AddComponent<Engine::SpriteRenderer>(stem + "_body");
    body.SetSortingLayer(layout.sortingLayer);

    Engine::GameObject& mount = world.CreateObject("GunBase", &root.GetTransform());
    mount.GetTransform().SetLocalPosition(layout.gunMount);

    Engine::GameObject& gun = world.CreateObject("Gun", &mount.GetTransform());
    auto& gunSprite = gun.AddComponent<Engine::SpriteRenderer>(stem + "_gun");
    gunSprite.SetSortingLayer(layout.sortingLayer);
    auto& anim = gun.AddComponent<Car::StateAnimator>();

    Engine::GameObject& fire = world.CreateObject("FirePos", &gun.GetTransform());
    fire.GetTransform().SetLocalPosition(layout.muzzle);

    auto& visual = root.AddComponent<Car::CarVisualize>();
    visual.vehicleType = t;
    visual.gunBasePos = &mount.GetTransform();
    visual.gunAnim = &anim;
    visual.firePosTransform = &fire.GetTransform();
    visual.iconCar = &body;
    visual.iconGun = &gunSprite;
    // Both states are registered before Play asks for one, and both show the same gun sprite.
    anim.states[visual.IdleAnim] = {{stem + "_gun"}, 12.0f};
    anim.states[visual.AttackAnim] = {{stem + "_gun"}, 12.0f};
    anim.Play(visual.IdleAnim, true);
    // Comes after the sprite pointers are assigned, so the visual has its renderers by then.
    visual.CheckSorting();
    return visual;
}

// Like the other forwarding calls below, does nothing until SetCar has built a visual.
void CarController::UseWeapon(float timeAttack) {
    if (currentVisual) currentVisual->UseWeapon(timeAttack);
}

void CarController::PlayFx() {
    if (currentVisual) currentVisual->PlayFx();
}

void CarController::UpdateGunPos() {
    if (currentVisual) currentVisual->UpdateGunPos();
}

void CarController::ShowVisual() {
    if (currentVisual) currentVisual->ShowVisual();
}

void CarController::HideVisual() {
    if (currentVisual) currentVisual->HideVisual();
}

void CarController::ResetVisual() {
    if (currentVisual) currentVisual->ResetVisual();
}

Engine::Transform* CarController::GunTransform() const {
    return currentVisual ? currentVisual->GunTransform() : nullptr;
}

Engine::Transform* CarController::GunFirePos() const {
    return currentVisual ? currentVisual->GunFirePos() : nullptr;
}

void CarController::UINextCar() {
    // The raw index may be one past the end, and GetSelectedConfig indexes the list without a
    // range check, so it goes through WrapIndex first.
    selectedId = Unit::GarageRules::WrapIndex(selectedId + 1, static_cast<int>(listType.size()));
    GetSelectedConfig();
}

void CarController::UIPreviousCar() {
    selectedId = Unit::GarageRules::WrapIndex(selectedId - 1, static_cast<int>(listType.size()));
    GetSelectedConfig();
}

bool CarController::IsUnlocked() const {
    const Unit::Player* player = Unit::Player::Get();
    return player && player->PLayerData().IsVehicleUnlocked(selectedConfig.VehicleType);
}

bool CarController::IsSelected() const {
    const Unit::Player* player = Unit::Player::Get();
    return player && player->CurrentTank() == selectedConfig.VehicleType;
}

bool CarController::CanUnlock() const {
    const Unit::Player* player = Unit::Player::Get();
    return player && Unit::GarageRules::CanUnlock(selectedConfig, player->PLayerData());
}

std::string CarController::GetUnlockConditionCount() const {
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return {};
    return Unit::GarageRules::GetUnlockConditionCount(selectedConfig, player->PLayerData());
}

// Tests everything before changing anything: a vehicle already owned, an unmet condition or too
// few coins returns false with the profile untouched.
bool CarController::UnlockCar() {
    Unit::Player* player = Unit::Player::Get();
    if (!player) return false;
    const Unit::DataPlayer& profile = player->PLayerData();
    const EVehicleType type = selectedConfig.VehicleType;
    if (profile.IsVehicleUnlocked(type)) return false;
    if (selectedConfig.UnlockType == EUnlockType::Ads) {
        // Advertisement unlocks compare the watched count in the profile with ValueUnlock: 2
        // watched out of 3 is refused. A profile without the table counts as 0.
        const int watched = profile.vehicleAds ? profile.vehicleAds->Get(type, 0) : 0;
        if (watched < selectedConfig.ValueUnlock) return false;
    } else if (!Unit::GarageRules::CanUnlock(selectedConfig, profile)) {
        return false;
    }
    if (selectedConfig.UnlockType == EUnlockType::Coin) {
        if (!player->CanBuyItem(selectedConfig.ValueUnlock)) {
            Engine::Log::Info("Not enough coins to unlock {} ({} needed, {} owned)", Utils::EnumName(type),
                              selectedConfig.ValueUnlock, profile.currentCoin);
            if (showTextNotEnoughCoin) {
                showTextNotEnoughCoin();
            } else {
                Utils::Wiring::Missing("the not-enough-coins notice (CarController::showTextNotEnoughCoin)");
            }
            return false;
        }
        // Paid before the unlock, and only for coin vehicles; the other unlock types cost nothing
        // here.
        player->AddCoin(-selectedConfig.ValueUnlock);
    }
    player->UnlockCar(type);
    return true;
}

int CarController::SelectedLevel() const {
    const Unit::Player* player = Unit::Player::Get();
    // Level 1 keeps GetUpgradeCost at one CarCostMultiple when there is no player.
    if (!player) return 1;
    return Unit::GarageRules::SelectedLevel(selectedConfig.VehicleType, player->PLayerData());
}

int CarController::GetUpgradeCost() const {
    // Grows in a straight line with the level: at level 3 with a multiple of 100 the upgrade costs
    // 300.
    return SelectedLevel() * Upgrades().CarCostMultiple;
}

bool CarController::CanUpgradeByCoin() const {
    const Unit::Player* player = Unit::Player::Get();
    return player && player->CanBuyItem(GetUpgradeCost());
}

// With ads set the coin check and payment are skipped, but the vehicle must be unlocked either
// way.
bool CarController::UpgradeCar(bool ads) {
    Unit::Player* player = Unit::Player::Get();
    if (!player || !IsUnlocked()) return false;
    if (!ads) {
        // Taken once before the upgrade, because the price depends on the current level; the
        // check, the log and the payment then agree.
        const int cost = GetUpgradeCost();
        if (!player->CanBuyItem(cost)) {
            Engine::Log::Info("Not enough coins to upgrade {} ({} needed, {} owned)",
                              Utils::EnumName(selectedConfig.VehicleType), cost, player->currentCoin());
            return false;
        }
        player->AddCoin(-cost);
    }
    player->UpgradeCar(selectedConfig.VehicleType);
    Game::SoundEffects::Play(Game::SoundEffects::Cue::Upgrade);
    currentUpgrade = true;
    return true;
}

float CarController::GetCarHp() const {
    const Unit::Player* player = Unit::Player::Get();
    // Without a player there is no profile to compute upgrades from, so the base value is shown.
    return player ? selectedConfig.GetCarHp(player->PLayerData(), Upgrades()) : selectedConfig.BaseHp;
}

float CarController::GetCarDamage() const {
    const Unit::Player* player = Unit::Player::Get();
    return player ? selectedConfig.GetCarDamage(player->PLayerData(), Upgrades()) : selectedConfig.BaseAttack;
}

// Unlocks the viewed vehicle without testing conditions or taking coins.
void CarController::TestUnlock() {
    Unit::Player* player = Unit::Player::Get();
    if (!player || IsUnlocked()) return;
    player->UnlockCar(selectedConfig.VehicleType);
}

float CarController::GetHpUpgradeValue() const {
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return 0.0f;
    return Unit::GarageRules::GetHpUpgradeValue(selectedConfig, player->PLayerData(), Upgrades());
}

float CarController::GetDamageUpgradeValue() const {
    const Unit::Player* player = Unit::Player::Get();
    if (!player) return 0.0f;
    return Unit::GarageRules::GetDamageUpgradeValue(selectedConfig, player->PLayerData(), Upgrades());
}

bool CarController::CheckNotiAds() {
    Unit::Player* player = Unit::Player::Get();
    if (!player) return false;
    bool waiting = false;
    // The check receives the profile as a modifiable reference, so it runs inside ChangeProfile
    // instead of on the read-only PLayerData; the answer comes back through the captured variable.
    player->ChangeProfile(
        [&](Unit::DataPlayer& profile) { waiting = Unit::GarageRules::CheckNotiAds(dataVehicle, profile); });
    return waiting;
}

}  // namespace Manager
