/*
 * Tells a tile's looper once, by clearing the link first, when the tile is despawned or destroyed,
 * so its grid drops the pointer.
 */
#include "game/zones/MapElement.h"

#include "game/zones/MapLooper.h"

namespace Game {

void MapElement::Despawn() {
    if (MapLooper* owner = std::exchange(looper, nullptr)) owner->OnTileGone(*this);
    Pooling::PoolingObject::Despawn();
}

void MapElement::OnDestroy() {
    if (MapLooper* owner = std::exchange(looper, nullptr)) owner->OnTileGone(*this);
    Pooling::PoolingObject::OnDestroy();
}

}  // namespace Game
