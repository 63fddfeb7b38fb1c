#pragma once
// One tile of the looping map: a pooled object showing the zone's background picture.
#include "game/support/PoolingObject.h"

namespace Engine {
class SpriteRenderer;
}

namespace Game {

class MapLooper;

class MapElement : public Pooling::PoolingObject {
public:
    Engine::SpriteRenderer* icon = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    // The looper that placed the tile; told when the tile goes back to its pool or is destroyed by anyone
    // else (the end of a run empties every pool).
    MapLooper* looper = nullptr;

    void Despawn() override;

protected:
    void OnDestroy() override;
};

}  // namespace Game
