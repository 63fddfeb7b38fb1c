/*
 * Spawns pickups and chests from the pooler's templates. SpawnItemIngame does the shared work of
 * filling in, dressing and listing a pickup; SpawnExp builds on it and then replaces the sprite.
 * Without a pooler the spawners return null, so callers must check the result.
 */
#include "game/pickups/Pickups.h"

#include "engine/core/Log.h"
#include "game/pickups/BossChestDirection.h"
#include "game/pickups/ChestInGame.h"
#include "game/pickups/ItemInGame.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Game {

using Engine::Vector3;

ItemInGame* Pickups::SpawnItemIngame(Vector3 pos, int value, EItemInGame _type) {
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler == nullptr) {
        Engine::Log::Error("cannot drop a {}: there is no object pooler", Utils::EnumName(_type));
        return nullptr;
    }
    auto* item = Support::Helper::Spawn<ItemInGame>(pooler->ingameItemPrefabs, pos);
    if (item == nullptr) return nullptr;
    // A pooled pickup still carries its last type and value, so both are written before CheckType
    // reads the type.
    item->type = _type;
    item->value = value;
    item->SetSprite(pooler->GetSpriteItem(_type), pooler->GetSortingOder(_type));
    pooler->listItemInGames.push_back(item);
    item->CheckType();
    if (_type == EItemInGame::Boss_Chest) {
        // The pointer is optional: if it cannot be spawned, the chest is still returned.
        if (auto* pointer = Support::Helper::Spawn<BossChestDirection>(pooler->bossChestDirection, pos))
            pointer->InitItem(*item);
    }
    return item;
}

const std::string& Pickups::GetExpSprite(int value) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler == nullptr) return none;
    if (value <= 5) return pooler->iconSmallExp;
    if (value <= 10) return pooler->iconNormalExp;
    if (value > 20) return pooler->iconHugeExp;
    return pooler->iconLargeExp;
}

ItemInGame* Pickups::SpawnExp(Vector3 pos, int value) {
    ItemInGame* item = SpawnItemIngame(pos, value, EItemInGame::Exp);
    if (item == nullptr) return nullptr;
    // A non-null item means SpawnItemIngame found the pooler, so it is not tested again.
    Pooling::ObjectPooler& pooler = *Pooling::ObjectPooler::Instance;
    item->SetSprite(GetExpSprite(value), pooler.GetSortingOder(EItemInGame::Exp));
    // Now on two lists: Despawn takes it off this one, OnPutAway off the ground list.
    pooler.listExp.push_back(item);
    return item;
}

ChestInGame* Pickups::SpawnChestIngame(Vector3 pos) {
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler == nullptr) {
        Engine::Log::Error("cannot place a chest: there is no object pooler");
        return nullptr;
    }
    return Support::Helper::Spawn<ChestInGame>(pooler->chestInGamePrefabs, pos);
}

}  // namespace Game
