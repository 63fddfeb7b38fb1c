#pragma once
// The endless ground: the background picture repeated as tiles on an unbounded grid, of which only the
// tiles covering the screen plus one tile beyond each edge exist. As the camera moves, tiles that stay
// covered are kept, those that leave go back to their pool and new ones are taken from it.
#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Game {

class MapElement;

class MapLooper : public Engine::Component {
public:
    using GridId = std::pair<int, int>;  // column, row

    // ---- Configuration ----
    // Pool key of the tile.
    std::string mapPrefab = "map_element";
    std::vector<std::string> endlessBG;
    // Pixel size of a background picture (drawn at 50 pixels per world unit) and its tile variants.
    int picturePixelWidth = 500;
    int picturePixelHeight = 500;
    int tileVariants = 1;

    // ---- State ----
    float mapWidth = 10.0f;
    float mapHeight = 10.0f;
    int currentTopId = 0, currentBottomId = 0, currentLeftId = 0, currentRightId = 0;
    int lastTopId = 0, lastBottomId = 0, lastLeftId = 0, lastRightId = 0;
    std::map<GridId, MapElement*> childMaps;
    std::string currentEndlessBG;
    // The picture of the current map.
    std::string sp;
    Engine::Vector3 startOffset{};

    // Rebuilds the map from scratch with the selected zone's picture (an endless picture in an endless run).
    void InitMap();
    // Brings the tile set up to date with the screen edges.
    void CheckEdge();
    static int GetGridId(float value, float step, bool add);
    MapElement* AddMap(GridId gridId);
    // The sprite a tile of the current picture shows at a grid cell (the same cell always looks the same).
    std::string TileSprite(GridId gridId) const;

    // A tile of this map went back to its pool or was destroyed from outside: forget it and rebuild at the
    // next edge check.
    void OnTileGone(MapElement& tile);

private:
    void ReturnTile(MapElement* tile);
};

}  // namespace Game
