#include "game/support/PoolingObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/support/ObjectPooler.h"

namespace Pooling {

void PoolingObject::Despawn() {
    GetWorld().Tweens().Kill(&GetTransform());
    if (disposable) disposable->Dispose();
    if (ObjectPooler::Instance) {
        ObjectPooler::Instance->Despawn(this);
    } else {
        // No pooler (the scene is being torn down): just take the object out of play.
        Engine::Log::Warn("{} returned with no object pooler in the scene", GetGameObject().Name());
        GetGameObject().SetActive(false);
    }
}

Engine::TimerGroup& PoolingObject::Disposable() {
    if (!disposable) disposable = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
    return *disposable;
}

void PoolingObject::OnDestroy() {
    if (disposable) disposable->Dispose();
    // The world is being torn down: the pooler may be gone already.
    if (ObjectPooler::Instance) ObjectPooler::Instance->Forget(*this);
}

}  // namespace Pooling
