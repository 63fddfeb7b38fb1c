/*
 * Steers a pooled pointer toward one chest. InitItem ties it to the chest's OnDespawn signal,
 * LateUpdate hides or places it each frame, and Despawn undoes the tie before the pointer returns
 * to its pool.
 */
#include "game/pickups/BossChestDirection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/Player.h"
#include "game/pickups/ItemInGame.h"
#include "game/support/ResolutionManager.h"
#include "game/support/Helper.h"

namespace Game {

void BossChestDirection::InitItem(ItemInGame& _bossChest) {
    // The listener id belongs to the previous chest, so it is removed before bossChest is
    // overwritten.
    Unbind();
    bossChest = &_bossChest;
    despawnListener = _bossChest.OnDespawn.Add([this](ItemInGame&) { Despawn(); });
}

void BossChestDirection::Unbind() {
    if (bossChest) bossChest->OnDespawn.Remove(despawnListener);
    bossChest = nullptr;
    despawnListener = 0;
}

void BossChestDirection::Despawn() {
    if (IsInPool()) return;
    Unbind();
    // Off the vehicle before it is put away.
    GetTransform().SetParent(nullptr);
    PoolingObject::Despawn();
}

void BossChestDirection::LateUpdate() {
    const Manager::ResolutionManager* screen = Manager::ResolutionManager::Get();
    Unit::Player* player = Unit::Player::Get();
    if (!bossChest || !screen || !player) return;
    const Support::ScreenRect s = screen->Edges();
    const Engine::Vector3 chest = bossChest->GetTransform().Position();
    // With screen edges at -5 and 5 and offsetX 0.8, a chest at x = 5.5 still counts as in sight;
    // with the top at 10 and offsetY 1.6, one at y = 9 does not.
    const bool inSight = s.left - offsetX < chest.x && chest.x < s.right + offsetX &&
                         s.bottom + offsetY < chest.y && chest.y < s.top - offsetY;
    if (icon) icon->SetActive(!inSight);
    if (inSight) return;

    Engine::Transform& vehicle = player->GetTransform();
    if (GetTransform().Parent() != &vehicle) GetTransform().SetParent(&vehicle);
    const float a = Support::Helper::Get2DAngle((chest - vehicle.Position()).XY());
    // A screen 10 wide and 20 high gives half axes of 4.2 and 8.4 with the default offsets.
    GetTransform().SetLocalPosition({Support::Helper::Cos(a) * (s.Width() / 2.0f - offsetX),
                                     Support::Helper::Sin(a) * (s.Height() / 2.0f - offsetY), 0.0f});
    if (direction) direction->SetRotation(a);
}

}  // namespace Game
