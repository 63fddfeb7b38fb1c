#pragma once
// The run's enemy registry and spawn driver: every enemy alive in the run, in spawn order; the per-frame
// update of all of them; the zone's spawner placed for a campaign run; the last wave and the victory that
// follows when no enemy is left; the bomb's damage to every enemy; the clean end of a run.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Timers.h"
#include "game/common/Wiring.h"
#include "game/enemies/EnemyHost.h"

namespace Engine {
class Transform;
}
namespace Unit {
class Enemy;
}
namespace Game {
class MapSpawner;
class EndlessMapSpawner;
}
namespace Data {
struct DataZone;
}

namespace Manager {

class EnemySpawner : public Engine::Component, public Unit::EnemyHost {
public:
    static EnemySpawner* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static EnemySpawner* Get() { return Utils::Wiring::Require(Instance, "EnemySpawner"); }

    // Every enemy alive in the run, in spawn order.
    std::vector<Unit::Enemy*> listActiveEnemy;
    // The margin around the screen for spawn positions and for bringing back enemies left far behind.
    float ReSpawnOffset = 4.0f;
    // What the enemies walk at: the vehicle (set by the scene).
    Engine::Transform* target = nullptr;
    // The zone table (the data manager's); set by the scene.
    const Data::DataZone* dataZone = nullptr;
    Game::MapSpawner* currentMapSpawner = nullptr;
    // The endless spawner placed for an endless run.
    Game::EndlessMapSpawner* currentEndlessMapSpawner = nullptr;
    // The campaign's last wave has been spawned and victory is awaited.
    bool IsLastEnemy = false;

    // ---- A run ----
    void StartGame();
    void Tick();
    void OnUpdate(float step);
    void SpawnLastWave();
    void EndGame();
    // Returns every active enemy to its pool.
    void ClearEnemy();
    // The bomb: a boss takes `value` damage (no push-back, no shock, the number shown); any other enemy dies
    // at once, with its normal death.
    void DealDamageToAllEnemy(float value);
    int CurrentEnemy() const { return static_cast<int>(listActiveEnemy.size()); }
    // The run's own difficulty multiple: the campaign spawner's in-zone multiple, the endless spawner's
    // current multiple, 1 otherwise.
    float IngameMulti() const;
    // The endless spawner's coin multiple now; 1 outside an endless run.
    float EndlessCoinMulti() const;

    // ---- Spawning ----
    // An enemy of the kind from its pool, placed under the spawner at `pos` and added to the active list,
    // not initialised. Null when the kind has no pool template.
    Unit::Enemy* SpawnEmptyEnemy(std::string_view key, Engine::Vector3 pos) override;
    Unit::Enemy* SpawnEmptyEnemy(std::string_view key) { return SpawnEmptyEnemy(key, GetRandomSpawnPos()); }
    // The same, initialised as an ordinary enemy (not a boss, multipliers 1, scale 1).
    Unit::Enemy* SpawnEnemy(std::string_view key, Engine::Vector3 pos);
    Unit::Enemy* SpawnEnemy(std::string_view key) { return SpawnEnemy(key, GetRandomSpawnPos()); }
    // A breakable chest from the pooler's chest template at a spawn position, if the template exists.
    void SpawnChestIngame();

    // A point just off the screen's border on the vehicle's side (see Helper::GetRandomSpawnPos).
    Engine::Vector3 GetRandomSpawnPos();
    // Brings back an enemy farther off screen than ReSpawnOffset; true when it moved it.
    bool CheckSpawn(Engine::Transform& obj) override;
    Engine::Vector2 VehiclePosition() const;

    // Called by an enemy going back to its pool.
    void RemoveEnemy(Unit::Enemy& enemy) override;
    Engine::Transform* Target() const override { return target; }

    // How many times this run asked for the victory screen.
    int VictoryCount() const { return victoryCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopMapSpawner();
    void StartEndlessSpawner();
    void Victory();

    // The victory screen's delay; ended with the run, so a run left in those seconds is not won after it.
    std::unique_ptr<Engine::TimerGroup> victoryTimers;
    int victoryCount = 0;
    // The enemies of the update pass under way (with their spawn serials), kept from frame to frame so a
    // pass makes no list of its own.
    std::vector<std::pair<Unit::Enemy*, unsigned>> updatePass;
};

}  // namespace Manager
