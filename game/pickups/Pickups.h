#pragma once
// Making pickups: experience, coins, items, the boss chest (with its off-screen pointer) and the
// breakable chests, each from the pooler's templates and onto its lists.
#include <string>

#include "engine/core/Math.h"
#include "game/common/Enums.h"

namespace Game {

class ChestInGame;
class ItemInGame;

class Pickups {
public:
    // A pickup of `_type` carrying `value` from the pooler's pickup template at `pos`: its sprite and
    // sorting order by kind, on the pooler's ground list, its idle animation started; a boss chest also
    // gets its off-screen pointer. Null when the pickup cannot be made (logged).
    static Game::ItemInGame* SpawnItemIngame(Engine::Vector3 pos, int value, EItemInGame _type);
    // An experience pickup: its sprite by value (up to 5 small, up to 10 normal, 11 to 20 large, above 20
    // huge), on the pooler's experience list as well.
    static Game::ItemInGame* SpawnExp(Engine::Vector3 pos, int value);
    // The experience sprite for a value.
    static const std::string& GetExpSprite(int value);
    // A breakable chest from the pooler's chest template at `pos` (the spawners pass GetRandomSpawnPos).
    static Game::ChestInGame* SpawnChestIngame(Engine::Vector3 pos);
};

}  // namespace Game
