/*
 * Flies a spear to targetPos, then keeps it standing on timers until its duration is over. Land
 * starts the timers, adds the spear to the skill's list and asks for new links; StopSpear has the
 * skill undo that before the body is despawned. targetPos must be set before InitBullet, because
 * the flight starts inside that call.
 */
#include "game/skills/bullets/ZeusSpearBullet.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Constant.h"
#include "game/skills/bullets/BulletHelper.h"
#include "game/skills/bullets/PathFlight.h"

namespace Bullet {

void ZeusSpearBullet::ShotBullet() {
    Engine::Transform& t = GetTransform();
    Engine::World& world = GetWorld();
    world.Tweens().Kill(&t);
    // The same body is thrown again and again, so everything Land changed is put back to its
    // flying state first.
    standing = false;
    ReturnFx();
    if (FxLightning) FxLightning->SetActive(false);
    if (Icon) {
        Icon->SetSprite(flySprite);
        Icon->SetSortingLayer(Utils::Constant::SORTING_LAYER_Bullet);
        Icon->GetTransform().SetLocalRotation(0.0f);
    }
    listChain.clear();
    const std::array<Engine::Vector3, 1> path{targetPos};
    PathFlight::Fly(world, t, path, BulletSpeed(), flight).OnComplete([this] { Land(); });
}

void ZeusSpearBullet::Land() {
    standing = true;
    if (FxLightning) {
        FxLightning->SetActive(true);
        FxLightning->GetTransform().SetRotation(0.0f);
    }
    Engine::TimerGroup& timers = Disposable();
    // Old timers go before new ones are added, as the stop timer and the area ticks share this
    // group; disposing later would cancel them too.
    timers.Dispose();
    timers.After(duration, [this] { StopSpear(); });
    if (IsEvole) StartArea();
    if (Icon) {
        Icon->SetSprite(groundSprite);
        Icon->SetSortingLayer(Utils::Constant::SORTING_LAYER_OBSTACLE);
        // It stands upright, whichever way it flew.
        Icon->GetTransform().SetRotation(0.0f);
    }
    BulletHelper::PlaySfx(landSfx);
    if (parentSkill) {
        // Listed before SetChain, so that the rebuilt links can include this spear.
        parentSkill->ActiveSpears().push_back(this);
        parentSkill->SetChain();
    }
}

void ZeusSpearBullet::StartArea() {
    Engine::Transform& t = GetTransform();
    if (fx == nullptr) {
        fx = BulletHelper::SpawnEffect(hitFx, t.Position(), areaScale);
    } else {
        fx->GetTransform().SetPosition(t.Position());
        fx->GetTransform().SetLocalScale({areaScale, areaScale, areaScale});
        fx->GetGameObject().SetActive(true);
    }
    // A spear without ticks only stands.
    if (interval > 0.0f) Disposable().Every(interval, [this] { CastDamage(); });
}

void ZeusSpearBullet::CastDamage() {
    // An areaScale of 3 shocks enemies within a radius of 1.5.
    BulletHelper::CastDamage(GetWorld(), GetTransform().Position(), areaScale * 0.5f,
                             {.layerCast = layerCast, .damage = BulletDamage(), .force = pushBackForce,
                              .shocked = true});
}

void ZeusSpearBullet::StopSpear() {
    ReturnFx();
    listChain.clear();
    // The skill lets go of the spear while it is still out of the pool, so the links are not
    // redrawn to a returned body.
    if (parentSkill) parentSkill->StopSpear(*this);
    Despawn();
}

void ZeusSpearBullet::PlayFx(Engine::Vector3 /*pos*/) {}

void ZeusSpearBullet::ReturnFx() {
    // The effect may have gone back by itself; the pointer is dropped either way, as the pool can
    // hand that object to someone else.
    if (fx && !fx->IsInPool()) fx->Despawn();
    fx = nullptr;
}

// Does not tell the skill: a standing spear has to go through StopSpear to leave the list.
void ZeusSpearBullet::Despawn() {
    ReturnFx();
    standing = false;
    PlayerBullet::Despawn();
}

void ZeusSpearBullet::Configure(const Engine::JsonNode& node) {
    // A spear links to every other standing spear: room for them all, so linking never allocates.
    listChain.reserve(MaxLinks);
    PlayerBullet::Configure(node);
    flySprite = node.String("Sprite", flySprite);
    groundSprite = node.String("groundSprite", groundSprite, true);
    landSfx = node.String("landSfx", landSfx);
}

}  // namespace Bullet
