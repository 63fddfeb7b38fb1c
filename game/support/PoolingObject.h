#pragma once
// Base of every object that comes and goes in numbers during a run (enemies, bullets, effects, pickups,
// numbers, sound sources, map tiles). Such objects are handed out by the ObjectPooler and given back to it
// instead of being created and destroyed.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Timers.h"

namespace Pooling {

class ObjectPooler;

class PoolingObject : public Engine::Component {
public:
    PoolingObject() = default;

    // Called each time the object is handed out; subclasses reset their state here.
    virtual void OnSpawn() {}
    // Gives the object back: stops the tweens on its own transform, disposes its timers and returns it to
    // its pool. Subclasses add their own clean-up and then call this.
    virtual void Despawn();
    // Called by the pooler as the object goes back into its pool, whoever sent it there.
    virtual void OnPutAway() {}

    // The timer set the object owns while it is out, created on first use; disposed when it is returned.
    Engine::TimerGroup& Disposable();

    // True while the object waits in its pool.
    bool IsInPool() const { return inPool_; }

    // The key of the pool this object belongs to; the pooler stamps it on every copy it makes.
    std::string poolingKey;
    // Returned objects stay active, parked under the pooler, instead of being deactivated.
    bool dontNeedDespawn = false;
    std::unique_ptr<Engine::TimerGroup> disposable;

protected:
    // A pooled object destroyed from outside leaves its pool. Subclasses that override this call it.
    void OnDestroy() override;

private:
    friend class ObjectPooler;
    bool inPool_ = false;
};

}  // namespace Pooling
