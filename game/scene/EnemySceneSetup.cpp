/*
 * Registers a builder with the object pooler for each enemy, enemy bullet, effect and rope of the
 * content, then creates the spawner and the map objects and links them by plain pointers. The
 * pooler must exist beforehand, or nothing is built. The zone data and the zoom callback are
 * connected only if their managers are found, so those should also be in the scene before this
 * runs. The zoom callback refers to the looper itself and must not be called after the looper is
 * destroyed.
 */
#include "game/scene/EnemySceneSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyPrefab.h"
#include "game/common/Constant.h"
#include "game/run/DataManager.h"
#include "game/support/ResolutionManager.h"
#include "game/support/ObjectPooler.h"
#include "game/zones/EnemySpawner.h"
#include "game/zones/MapController.h"
#include "game/zones/MapElement.h"
#include "game/zones/MapLooper.h"

namespace Game {

namespace {

// The tile carries a renderer on the background layer but no sprite id yet; `icon` is the link
// through which MapElement reaches that renderer.
Engine::GameObject& BuildTile(Engine::World& world) {
    Engine::GameObject& go = world.CreateObject("MapElement");
    go.SetActive(false);
    auto& tile = go.AddComponent<MapElement>();
    auto& icon = go.AddComponent<Engine::SpriteRenderer>();
    icon.SetSortingLayer(Utils::Constant::SORTING_LAYER_BackGround);
    tile.icon = &icon;
    return go;
}

}  // namespace

void BuildEnemiesAndMap(Engine::World& world, const GameContent& content, Engine::Transform* vehicle) {
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // Returning here leaves the scene without spawner and map as well, because the tile template
    // further down needs the pooler too.
    if (pooler == nullptr) {
        Engine::Log::Error("scene set-up: the enemies need the object pooler");
        return;
    }
    // The record is captured by value, here and in the three loops below, so a builder can run
    // after `content` and the loop variable are gone.
    for (const Data::EnemyTemplate& kind : content.enemies.listEnemy)
        pooler->Prefabs().Register(kind.poolingKey, [kind](Engine::World& w) -> Engine::GameObject& {
            return Unit::EnemyPrefab::Build(w, kind);
        });
    // What the enemies' skills take out of the pools: their bullets, effects and ropes.
    for (const Data::EnemyBulletTemplate& bullet : content.enemies.listBullet)
        pooler->Prefabs().Register(bullet.Key, [bullet](Engine::World& w) -> Engine::GameObject& {
            return Unit::EnemyPrefab::BuildBullet(w, bullet);
        });
    for (const Data::EnemyEffectTemplate& effect : content.enemies.listEffect)
        pooler->Prefabs().Register(effect.Key, [effect](Engine::World& w) -> Engine::GameObject& {
            return Unit::EnemyPrefab::BuildEffect(w, effect);
        });
    for (const Data::EnemyRopeTemplate& rope : content.enemies.listRope)
        pooler->Prefabs().Register(rope.Key, [rope](Engine::World& w) -> Engine::GameObject& {
            return Unit::EnemyPrefab::BuildRope(w, rope);
        });

    Engine::GameObject& spawnerObject = world.CreateObject("EnemySpawner");
    auto& spawner = spawnerObject.AddComponent<Manager::EnemySpawner>();
    spawner.ReSpawnOffset = content.enemyReSpawnOffset;
    spawner.target = vehicle;

    Engine::GameObject& mapObject = world.CreateObject("MapController");
    auto& controller = mapObject.AddComponent<Manager::MapController>();
    Engine::GameObject& looperObject = world.CreateObject("MapLooper", &mapObject.GetTransform());
    auto& looper = looperObject.AddComponent<MapLooper>();
    looper.endlessBG = content.zones.endlessBG;
    looper.picturePixelWidth = content.zones.bgPixelWidth;
    looper.picturePixelHeight = content.zones.bgPixelHeight;
    looper.tileVariants = content.zones.bgTileCount;
    // The key is taken from the looper's own mapPrefab, so the name of the tile template is kept
    // in one place.
    pooler->Prefabs().Register(looper.mapPrefab,
                               [](Engine::World& w) -> Engine::GameObject& { return BuildTile(w); });
    controller.mapLooper = &looper;
    // Controller and spawner point at the same table inside the DataManager, which must therefore
    // outlive their use of it. Without a DataManager both pointers keep their initial values.
    if (Manager::DataManager* data = Manager::DataManager::Get()) {
        controller.zoneData = &data->dataZoneMultiplier;
        spawner.dataZone = &data->dataZoneMultiplier;
    }
    // Every zoom step moves the screen edges, and the tiles follow them.
    if (auto* screen = Manager::ResolutionManager::Get())
        screen->mapLooperCheckEdge = [&looper] { looper.CheckEdge(); };
}

}  // namespace Game
