/*
 * Covers the screen with picture tiles and moves that cover along with the screen edges. InitMap
 * chooses the picture, derives the tile size and empties the grid; CheckEdge then turns the edges
 * into a range of cells, keeps the tiles inside it, spawns missing ones and returns the others.
 * The last range is remembered, so an unchanged view ends at a comparison. Each tile points back
 * to its looper, which lets OnTileGone drop a tile that something else took away.
 */
#include "game/zones/MapLooper.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/RunContext.h"
#include "game/support/ResolutionManager.h"
#include "game/support/Helper.h"
#include "game/zones/MapController.h"
#include "game/zones/MapElement.h"

namespace Game {

void MapLooper::InitMap() {
    const Game::RunContext* gm = Game::Run();
    if (const Manager::MapController* maps = Manager::MapController::Get()) sp = maps->currentConfig.mapIcon;
    // Uses the picture drawn by an earlier InitMap, as the draw further down is for the next call.
    // With none drawn yet, the zone's picture stays.
    if (gm && gm->CurrentGameplayType() == GameType::Endless && gm->State() == GameState::Gameplay &&
        !currentEndlessBG.empty())
        sp = currentEndlessBG;

    // A tile's world size is its picture's pixel size at 50 pixels per unit, in whole units.
    mapWidth = static_cast<float>(picturePixelWidth / 50);
    // Whole-number division: 500 pixels give 10 units and 520 give 10 as well. Below 50 the size
    // is 0, and CheckEdge then places nothing.
    mapHeight = static_cast<float>(picturePixelHeight / 50);
    startOffset = {mapWidth / 2.0f, mapHeight / 2.0f, 0.0f};

    std::map<GridId, MapElement*> old;
    old.swap(childMaps);
    for (auto& [cell, tile] : old) ReturnTile(tile);
    // Four zeros match no real range, since the top id always lies above the bottom one, so the
    // CheckEdge below is sure to build.
    lastTopId = lastBottomId = lastLeftId = lastRightId = 0;

    // The endless picture of the next endless map.
    if (!endlessBG.empty())
        currentEndlessBG = endlessBG[static_cast<size_t>(
            GetWorld().GetRandom().Range(0, static_cast<int>(endlessBG.size())))];

    CheckEdge();
}

// Rounds outwards and then goes one cell further. With step 10, value 13 gives ceil(1.3) + 1 = 3
// when add is set and floor(1.3) - 1 = 0 when not.
int MapLooper::GetGridId(float value, float step, bool add) {
    const float v = value / step;
    return add ? static_cast<int>(std::ceil(v)) + 1 : static_cast<int>(std::floor(v)) - 1;
}

void MapLooper::CheckEdge() {
    const Manager::ResolutionManager* screen = Manager::ResolutionManager::Get();
    if (!screen || mapWidth <= 0.0f || mapHeight <= 0.0f) return;
    currentTopId = GetGridId(screen->ScreenTopEdge() + startOffset.y, mapHeight, true);
    currentBottomId = GetGridId(screen->ScreenBottomEdge() + startOffset.y, mapHeight, false);
    currentLeftId = GetGridId(screen->ScreenLeftEdge() + startOffset.x, mapWidth, false);
    currentRightId = GetGridId(screen->ScreenRightEdge() + startOffset.x, mapWidth, true);
    if (currentTopId == lastTopId && currentBottomId == lastBottomId && currentLeftId == lastLeftId &&
        currentRightId == lastRightId)
        return;

    std::map<GridId, MapElement*> next;
    for (int i = currentLeftId; i <= currentRightId; ++i) {
        for (int j = currentBottomId; j <= currentTopId; ++j) {
            auto it = childMaps.find({i, j});
            if (it != childMaps.end()) {
                next.emplace(it->first, it->second);
                // Taking each kept tile out leaves childMaps holding just the tiles outside the
                // new range, which are returned below.
                childMaps.erase(it);
            } else if (MapElement* tile = AddMap({i, j})) {
                next.emplace(GridId{i, j}, tile);
            }
        }
    }
    std::map<GridId, MapElement*> leaving;
    leaving.swap(childMaps);
    for (auto& [cell, tile] : leaving) ReturnTile(tile);
    childMaps.swap(next);
    lastTopId = currentTopId;
    lastBottomId = currentBottomId;
    lastLeftId = currentLeftId;
    lastRightId = currentRightId;
}

MapElement* MapLooper::AddMap(GridId gridId) {
    // The reverse of the shift in CheckEdge: with 10-unit tiles the offset is 5, so column 0
    // stands at x = -5 and column 1 at x = 5.
    const Engine::Vector3 pos{mapWidth * static_cast<float>(gridId.first) - startOffset.x,
                              mapHeight * static_cast<float>(gridId.second) - startOffset.y, 0.0f};
    MapElement* tile = Support::Helper::Spawn<MapElement>(mapPrefab, pos, 0.0f, &GetTransform());
    if (!tile) return nullptr;
    tile->looper = this;
    tile->width = mapWidth;
    tile->height = mapHeight;
    if (tile->icon) tile->icon->SetSprite(TileSprite(gridId));
    return tile;
}

std::string MapLooper::TileSprite(GridId gridId) const {
    // Also keeps a variant count of 0 away from the remainder below.
    if (tileVariants <= 1) return sp + "_0";
    // A fixed mix of the cell's coordinates, so the ground looks the same when the camera comes back.
    uint32_t h =
        static_cast<uint32_t>(gridId.first) * 73856093u ^ static_cast<uint32_t>(gridId.second) * 19349663u;
    // Unsigned arithmetic wraps, so negative cells are fine here. The shifts bring high bits down
    // to where the remainder depends on them.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return sp + "_" + std::to_string(h % static_cast<uint32_t>(tileVariants));
}

void MapLooper::ReturnTile(MapElement* tile) {
    if (!tile) return;
    // Cleared first, so that Despawn finds no looper and does not call OnTileGone for a tile
    // already out of the grid.
    tile->looper = nullptr;
    if (!tile->IsInPool() && !tile->GetGameObject().IsDestroyed()) tile->Despawn();
}

void MapLooper::OnTileGone(MapElement& tile) {
    // A tile does not know its cell, so it is searched for by address. The erased iterator is no
    // longer valid, hence the break.
    for (auto it = childMaps.begin(); it != childMaps.end(); ++it) {
        if (it->second == &tile) {
            childMaps.erase(it);
            break;
        }
    }
    // Force the next edge check to fill the hole.
    lastTopId = INT_MIN;
}

}  // namespace Game
