/*
 * Runs a pickup from the ground to the vehicle. OnSpawn resets the state kept from an earlier
 * life, CheckType starts the idle show, and OnUpdate moves through three stages: waiting, flying
 * (reviced) and arrived (revicedFrame). Recevied is the one way into flight, whether range,
 * contact or a caller asks for it. Despawn, OnPutAway and OnDestroy take the pickup off the
 * pooler's lists.
 */
#include "game/pickups/ItemInGame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/RunContext.h"
#include "game/player/Player.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Game {

namespace {

constexpr float BobTime = 0.3f;
// A finite bob: 1000 loops of 0.3 seconds last 300 seconds.
constexpr int BobLoops = 1000;
constexpr float BossChestBob = 0.25f;
constexpr float ItemBob = 0.15f;

bool Bobs(EItemInGame type) {
    switch (type) {
        case EItemInGame::Magnetic:
        case EItemInGame::Bomb:
        case EItemInGame::Heal:
        case EItemInGame::Boss_Chest:
        case EItemInGame::EndlessKey:
            return true;
        case EItemInGame::Small_Coin:
        case EItemInGame::Normal_Coin:
        case EItemInGame::Big_Coin:
        case EItemInGame::Exp:
            break;
    }
    return false;
}

// An item that is not in the list is ignored, so callers need not know which lists hold it.
void Erase(std::vector<ItemInGame*>& list, const ItemInGame* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void ItemInGame::OnSpawn() {
    reviced = false;
    revicedFrame = false;
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    reviceSpeed = pooler ? pooler->itemFlySpeed : 0.0f;
    // The icon may have been left mid-bob by the pickup's last life.
    if (icon) {
        icon->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        icon->SetEnabled(true);
    }
    // Matches the renderer just switched on, so OnUpdate leaves it alone until the pickup is off
    // screen.
    iconEnabled = 1;
}

void ItemInGame::SetSprite(const std::string& sprite, int sortingOrder) {
    if (!icon) return;
    icon->SetSprite(sprite);
    icon->SetSortingOrder(sortingOrder);
}

// Needs type and position set beforehand: the type picks the height, and the bob's end point is
// computed once from where the pickup lies now.
void ItemInGame::CheckType() {
    if (!Bobs(type)) return;
    Engine::World& world = GetWorld();
    if (icon) {
        const float height = type == EItemInGame::Boss_Chest ? BossChestBob : ItemBob;
        const Engine::Vector3 top = GetTransform().Position() + Engine::Vector3(GetTransform().Up() * height);
        idleTween = world.Tweens()
                        .Move(icon->GetTransform(), top, BobTime)
                        .SetEase(Engine::Ease::InOutQuad)
                        .SetLoops(BobLoops, Engine::LoopType::Yoyo)
                        .Id();
    }
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // The glow is decoration: a scene without its template shows none.
    if (pooler && !pooler->fxItem.empty() && pooler->Prefabs().Has(pooler->fxItem)) {
        fxItem = Support::Helper::Spawn(pooler->fxItem, GetTransform().Position());
        if (fxItem) fxItem->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// Must run before the pickup flies, because the bob aims at a fixed point above the old resting
// place.
void ItemInGame::StopIdle() {
    if (idleTween != 0) GetWorld().Tweens().Kill(idleTween);
    idleTween = 0;
}

void ItemInGame::ReturnGlow() {
    // The glow may already have gone back to its pool by itself, and must not be returned twice.
    if (fxItem && !fxItem->IsInPool()) fxItem->Despawn();
    fxItem = nullptr;
}

void ItemInGame::Recevied(bool /*fly*/) {
    // Range, trigger contact and the magnet can all ask for the same pickup; only the first
    // request counts.
    if (reviced) return;
    StopIdle();
    reviced = true;
    ReturnGlow();
}

void ItemInGame::OnUpdate(float t) {
    Unit::Player* player = Unit::Player::Get();
    if (!player) return;
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 pos = transform.Position();
    const bool onScreen = Support::Helper::IsInScreen(pos);
    // The icon lies elsewhere in memory: it is reached only when it comes on or goes off screen.
    if (icon && static_cast<int>(onScreen) != iconEnabled) icon->SetEnabled(onScreen);
    iconEnabled = static_cast<int>(onScreen);

    const Engine::Vector3 vehicle = player->GetTransform().Position();
    const Engine::Vector2 toVehicle = vehicle.XY() - pos.XY();
    const float d2 = toVehicle.SqrMagnitude();

    if (!reviced) {
        // Off screen nothing is drawn in, however close.
        const float r = player->AbsorbRange();
        // Collection begins here but the flight starts with the next call, as the flying branch is
        // the other half of this test.
        if (onScreen && d2 <= r * r) Recevied(false);
    } else if (!revicedFrame) {
        const float step = reviceSpeed * t;
        // Lands on the vehicle when one step covers the distance: at speed 10 and t = 0.02 the
        // step is 0.2, so d2 up to 0.04 arrives. This also catches a distance of zero, which the
        // division below could not take.
        if (step > 0.0f && d2 <= step * step) {
            transform.SetPosition({vehicle.x, vehicle.y, pos.z});
            revicedFrame = true;
        } else if (step > 0.0f) {
            const Engine::Vector2 next = pos.XY() + toVehicle / std::sqrt(d2) * step;
            transform.SetPosition({next.x, next.y, pos.z});
        }
        const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
        // Raised after the move, so the first step uses the start speed: from 8 with an increase
        // of 20, a step of 0.05 seconds covers 0.4 and leaves the speed at 9.
        if (pooler) reviceSpeed += pooler->itemFlySpeedIncrease * t;
    }

    // Checked in the same call as the arrival, so a pickup reaching a living vehicle is applied
    // without a frame's delay.
    if (revicedFrame) {
        // A destroyed vehicle keeps its pickups waiting on it until it is revived.
        transform.SetPosition({vehicle.x, vehicle.y, pos.z});
        if (!player->IsAlive()) return;
        // Applied before Despawn, while the pickup is still out of its pool; without a run it is
        // put away with no effect.
        if (Game::RunContext* run = Game::Run()) run->ReviceItem(type, value);
        Despawn();
    }
}

void ItemInGame::Despawn() {
    if (IsInPool()) return;
    StopIdle();
    // StopIdle ends only the remembered bob; this ends whatever else still animates the icon.
    if (icon) GetWorld().Tweens().Kill(&icon->GetTransform());
    // The glow goes with its pickup, also when the pickup is cleared without being collected.
    ReturnGlow();
    if (Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get()) Erase(pooler->listExp, this);
    // Listeners are told before the pickup is put away, so they can still read it.
    OnDespawn.Invoke(*this);
    // The pooler takes it off the ground list.
    PoolingObject::Despawn();
}

// Contact starts the flight even outside the absorb range; the effect still waits for arrival in
// OnUpdate.
void ItemInGame::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.GetGameObject().GetComponent<Unit::Player>() != nullptr) Recevied(false);
}

void ItemInGame::OnPutAway() {
    if (Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get()) Erase(pooler->listItemInGames, this);
}

void ItemInGame::OnDestroy() {
    // The world is being torn down: the pooler may be gone already.
    if (Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Instance) {
        // A destroyed pickup may never have passed through Despawn, so both lists are cleared of
        // its pointer here.
        Erase(pooler->listItemInGames, this);
        Erase(pooler->listExp, this);
    }
    PoolingObject::OnDestroy();
}

}  // namespace Game
