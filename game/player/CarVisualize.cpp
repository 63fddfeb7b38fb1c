/*
 * Moves a vehicle's gun between two states: child of its mount, or detached and free in the world.
 * ShowVisual and InitVisual detach it, ResetVisual and HideVisual put it back, and gunDetached
 * records which state holds. While detached, the gun follows the body only through repeated calls
 * of UpdateGunPos.
 */
#include "game/player/CarVisualize.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/Player.h"
#include "game/player/StateAnimator.h"
#include "game/support/Helper.h"

namespace Car {

void CarVisualize::OnDestroy() {
    // The callback captures this, so a timer outliving the visual would run on a destroyed object.
    if (idleTimer) GetWorld().GetTimers().Cancel(idleTimer);
    // The garage puts the gun back on its mount before it replaces a visual, so the gun goes with it. A
    // visual destroyed any other way leaves its detached gun behind, hidden.
    if (gunDetached) {
        if (Engine::Transform* gun = GunTransform()) gun->GetGameObject().SetActive(false);
    }
}

Engine::Transform* CarVisualize::GunTransform() const {
    return gunAnim ? &gunAnim->GetTransform() : (iconGun ? &iconGun->GetTransform() : nullptr);
}

void CarVisualize::InitVisual() {
    Engine::Transform* gun = GunTransform();
    if (!gun || gunDetached) return;
    gun->SetParent(nullptr, true);
    // Set before UpdateGunPos, which moves the gun only while this flag is true.
    gunDetached = true;
    UpdateGunPos();
}

void CarVisualize::ResetVisual() {
    Engine::Transform* gun = GunTransform();
    if (!gun || !gunBasePos) return;
    gun->SetParent(gunBasePos, false);
    gun->SetLocalPosition({});
    gun->SetLocalRotation(0.0f);
    gunDetached = false;
}

void CarVisualize::HideVisual() {
    // A detached gun is no child of this object, so without going back on the mount first it would
    // stay visible.
    ResetVisual();
    GetGameObject().SetActive(false);
}

void CarVisualize::ShowVisual() {
    GetGameObject().SetActive(true);
    InitVisual();
}

void CarVisualize::UseWeapon(float timeAttack) {
    if (!gunAnim) return;
    Engine::Transform& gun = gunAnim->GetTransform();
    const Unit::Player* player = Unit::Player::Get();
    const Engine::Vector3 target = player ? player->Target : Engine::Vector3{};
    const Engine::Vector3 d = target - gun.Position();
    // An angle of 90 gives rotation 0, the straight pose of ResetVisual and ReturnGun.
    gun.SetRotation(Support::Helper::Get2DAngle(d.XY()) - 90.0f);
    gunAnim->Play(AttackAnim, false);
    Engine::Timers& t = GetWorld().GetTimers();
    // A new shot drops the pending return to idle, which would otherwise cut its attack animation
    // short.
    if (idleTimer) t.Cancel(idleTimer);
    idleTimer = 0;
    if (timeAttack > 0.0f) {
        idleTimer = t.After(timeAttack, [this] {
            idleTimer = 0;
            if (gunAnim) gunAnim->Play(IdleAnim, true);
        });
    }
}

void CarVisualize::PlayFx() {
    if (gunFx && firePosTransform) gunFx(*firePosTransform, fxScale);
}

void CarVisualize::CheckSorting() {
    // y 1.239 gives body order 123 and gun order 124; y -1.239 gives -123, as truncation goes
    // towards 0.
    const int order = static_cast<int>(std::trunc(GetTransform().Position().y * 100.0f));
    if (iconCar) iconCar->SetSortingOrder(order);
    if (iconGun) iconGun->SetSortingOrder(order + 1);
}

void CarVisualize::ReturnGun() {
    if (gunAnim) gunAnim->Play(IdleAnim, true);
    if (Engine::Transform* gun = GunTransform()) gun->SetLocalRotation(0.0f);
}

void CarVisualize::UpdateGunPos() {
    Engine::Transform* gun = GunTransform();
    if (gunDetached && gun && gunBasePos) gun->SetPosition(gunBasePos->Position());
    CheckSorting();
}

}  // namespace Car
