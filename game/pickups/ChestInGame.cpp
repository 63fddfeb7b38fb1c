#include "game/pickups/ChestInGame.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/common/RunContext.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Game {

void ChestInGame::Hit() {
    // Two hits in one pass (a trigger and an area hit, or two colliders of one shape) break it once.
    if (IsInPool()) return;
    const Engine::Vector3 pos = GetTransform().Position();
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler && !fxChestExplose.empty() && pooler->Prefabs().Has(fxChestExplose)) {
        if (Pooling::PoolingObject* fx = Support::Helper::Spawn(fxChestExplose, pos))
            fx->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (Game::RunContext* run = Game::Run()) run->NormalChestDie(pos);
    Despawn();
}

void ChestInGame::OnTriggerEnter2D(Engine::Collider2D& other) {
    const int layer = other.Layer();
    if (layer >= 0 && layer < Engine::MaxPhysicsLayers && (breakMask >> layer) & 1u) Hit();
}

}  // namespace Game
